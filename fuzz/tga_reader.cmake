# The TGA reader of the image codecs.
quillora_add_fuzzer(tga_reader ${CMAKE_CURRENT_SOURCE_DIR}/tga_reader_fuzz.cpp quillora_codecs)

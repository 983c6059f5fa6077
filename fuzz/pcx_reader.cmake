# The PCX reader of the image codecs.
quillora_add_fuzzer(pcx_reader ${CMAKE_CURRENT_SOURCE_DIR}/pcx_reader_fuzz.cpp quillora_codecs)

# The PNG reader of the codecs: chunk walk, inflation, unfiltering, Adam7 and the pixel conversion.
quillora_add_fuzzer(png_reader ${CMAKE_CURRENT_SOURCE_DIR}/png_reader_fuzz.cpp quillora_codecs)

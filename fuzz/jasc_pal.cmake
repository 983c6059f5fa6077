# The reader of JASC-PAL palette text files.
quillora_add_fuzzer(jasc_pal ${CMAKE_CURRENT_SOURCE_DIR}/jasc_pal_fuzz.cpp quillora_codecs)

# The TIFF probe: header and directory chain.
quillora_add_fuzzer(tiff_probe ${CMAKE_CURRENT_SOURCE_DIR}/tiff_probe_fuzz.cpp quillora_codecs)

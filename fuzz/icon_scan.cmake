# The icon image scan of any file.
quillora_add_fuzzer(icon_scan ${CMAKE_CURRENT_SOURCE_DIR}/icon_scan_fuzz.cpp quillora_codecs)

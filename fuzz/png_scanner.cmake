# The PNG chunk scanner of the graphics adapter.
quillora_add_fuzzer(png_scanner ${CMAKE_CURRENT_SOURCE_DIR}/png_scanner_fuzz.cpp quillora_core)

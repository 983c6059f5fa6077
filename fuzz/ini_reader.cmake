# The settings file's profile functions: reading, and writing a value, a key's and a section's removal.
quillora_add_fuzzer(ini_reader ${CMAKE_CURRENT_SOURCE_DIR}/ini_reader_fuzz.cpp quillora_platform_sys Qt6::Core)

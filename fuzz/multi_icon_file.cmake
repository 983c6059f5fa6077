# The multi-image icon file model: its reader, and a write and read again of what it accepted.
quillora_add_fuzzer(multi_icon_file ${CMAKE_CURRENT_SOURCE_DIR}/multi_icon_file_fuzz.cpp quillora_codecs)

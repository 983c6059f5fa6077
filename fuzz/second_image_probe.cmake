# The second-image loader's header probe (the size a TGA, PCX, PNG, GIF or BMP header announces
# before anything is decoded) and the signature probe it falls back on for a lying extension.
quillora_add_fuzzer(second_image_probe ${CMAKE_CURRENT_SOURCE_DIR}/second_image_probe_fuzz.cpp quillora_dialogs)

# The GIF frame image editor's reader of palette files (the colour chart's own reader and the
# codecs' one have targets of their own).
quillora_add_fuzzer(gif_palette_file ${CMAKE_CURRENT_SOURCE_DIR}/gif_palette_file_fuzz.cpp quillora_gifedit)

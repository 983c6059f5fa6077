# The file browser's JPEG thumbnail reader: the header's size limits, the reduced scale and the tile.
quillora_add_fuzzer(browse_jpeg_thumbnail ${CMAKE_CURRENT_SOURCE_DIR}/browse_jpeg_thumbnail_fuzz.cpp quillora_files)

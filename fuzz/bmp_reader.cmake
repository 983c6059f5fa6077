# The BMP file loader of the raster layer.
quillora_add_fuzzer(bmp_reader ${CMAKE_CURRENT_SOURCE_DIR}/bmp_reader_fuzz.cpp quillora_platform_gdi)

# The platform's picture loader: the format by the first bytes, the stated size, the first picture
# within the pixel limit, and the picture objects and images the windows take from files.
quillora_add_fuzzer(picture_file ${CMAKE_CURRENT_SOURCE_DIR}/picture_file_fuzz.cpp quillora_platform_ui quillora_platform_gdiplus Qt6::Gui)

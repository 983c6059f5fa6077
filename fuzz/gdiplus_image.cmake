# The graphics-library stand-in's image decoding over every format it accepts.
quillora_add_fuzzer(gdiplus_image ${CMAKE_CURRENT_SOURCE_DIR}/gdiplus_image_fuzz.cpp quillora_platform_gdiplus Qt6::Gui)

# The direct PNG and JPEG decoders into the caller's 32-bit memory (the open road into the canvas).
quillora_add_fuzzer(gdiplus_decode_into ${CMAKE_CURRENT_SOURCE_DIR}/gdiplus_decode_into_fuzz.cpp quillora_platform_gdiplus Qt6::Gui)

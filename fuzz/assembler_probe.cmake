# The assembler's JPEG header walk (ReadJPEGDimensions), which follows segment lengths taken from
# the file.
quillora_add_fuzzer(assembler_probe ${CMAKE_CURRENT_SOURCE_DIR}/assembler_probe_fuzz.cpp quillora_gifedit Qt6::Widgets)

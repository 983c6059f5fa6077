# The enhanced-metafile player of the raster layer.
quillora_add_fuzzer(emf_player ${CMAKE_CURRENT_SOURCE_DIR}/emf_player_fuzz.cpp quillora_platform_gdi Qt6::Gui)

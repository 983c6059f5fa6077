# The old-style metafile player of the raster layer (with and without the placeable header).
quillora_add_fuzzer(wmf_player ${CMAKE_CURRENT_SOURCE_DIR}/wmf_player_fuzz.cpp quillora_platform_gdi Qt6::Gui)

# The second-image loader of the tile, layer and comparison windows over whole files (its header
# probe alone has second_image_probe), under each picture format's name.
quillora_add_fuzzer(second_image_loader ${CMAKE_CURRENT_SOURCE_DIR}/second_image_loader_fuzz.cpp quillora_dialogs Qt6::Widgets)

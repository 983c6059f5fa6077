# The file browser's loader on every road but the JPEG tile's own (browse_jpeg_thumbnail): the
# thumbnail, the full view of the browser and the full-screen viewer, and the slide show's cover
# load, under each picture format's name.
quillora_add_fuzzer(browse_loader ${CMAKE_CURRENT_SOURCE_DIR}/browse_loader_fuzz.cpp quillora_files Qt6::Widgets)

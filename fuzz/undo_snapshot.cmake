# The undo store's snapshot reader: its own fast 24-bit form and the general bitmap reader behind it.
quillora_add_fuzzer(undo_snapshot ${CMAKE_CURRENT_SOURCE_DIR}/undo_snapshot_fuzz.cpp quillora_document Qt6::Widgets)

# The open dialog's preview pane over icon, cursor and JPEG files: the icon directory choice and the
# entry preview (bitmap and PNG entries), the JPEG size and thumbnail.
quillora_add_fuzzer(dialog_preview ${CMAKE_CURRENT_SOURCE_DIR}/dialog_preview_fuzz.cpp quillora_controls Qt6::Widgets)

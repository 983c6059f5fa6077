# The open dialog's preview pane over icon, cursor and picture files: the icon directory choice and
# the entry preview (bitmap and PNG entries), the JPEG size and thumbnail, and the preview of any
# bytes called .jpg, .png, .gif or .bmp.
quillora_add_fuzzer(dialog_preview ${CMAKE_CURRENT_SOURCE_DIR}/dialog_preview_fuzz.cpp quillora_controls Qt6::Widgets)

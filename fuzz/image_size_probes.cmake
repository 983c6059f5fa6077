# The header size probes that run before any decoder: the document's loader (PeekImageSize over
# every format it peeks, with PeekGIF and PeekICO walking the whole file) and the open dialog's
# preview (headerSize, ReadJpegSize).
quillora_add_fuzzer(image_size_probes ${CMAKE_CURRENT_SOURCE_DIR}/image_size_probes_fuzz.cpp quillora_document quillora_controls Qt6::Widgets)

# File > Open's dispatcher into a document window and the shared loader of the other windows
# (LoadImageFromFileToDIB), under each picture format's name.
quillora_add_fuzzer(document_open ${CMAKE_CURRENT_SOURCE_DIR}/document_open_fuzz.cpp quillora_document Qt6::Widgets)

# The import window's chunk walk of an animated cursor's display times (ReadANIJiffiesFromBytes),
# which reads bytes at offsets from identifiers found anywhere in the file.
quillora_add_fuzzer(import_jiffies ${CMAKE_CURRENT_SOURCE_DIR}/import_jiffies_fuzz.cpp quillora_gifedit Qt6::Widgets)

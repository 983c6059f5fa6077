# The conversion windows' loader: the batch converter's, the batch resizer's and the single-file
# converter's variants, under each picture format's name.
quillora_add_fuzzer(conversion_source ${CMAKE_CURRENT_SOURCE_DIR}/conversion_source_fuzz.cpp quillora_files Qt6::Widgets)

# The icon editor's custom-palette reader: header rules, entry lines, and the save and load round trip.
quillora_add_fuzzer(icon_custom_pal ${CMAKE_CURRENT_SOURCE_DIR}/icon_custom_pal_fuzz.cpp quillora_icon)

# The PE resource reader and what the library icon extractor builds from it: both passes, the group
# count, every group's file and item files, the individuals' files and their pictures.
quillora_add_fuzzer(pe_resources ${CMAKE_CURRENT_SOURCE_DIR}/pe_resources_fuzz.cpp quillora_icon)

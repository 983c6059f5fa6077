# The animated cursor reader: the open, every query, the drawing of steps and the extraction of
# frames and groups.
quillora_add_fuzzer(ani_reader ${CMAKE_CURRENT_SOURCE_DIR}/ani_reader_fuzz.cpp quillora_codecs)

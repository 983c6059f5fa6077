# The icon and cursor readers: the file model and decoder, the quick checks, the loader for other
# windows, and the icon editor's summaries and entry reader.
quillora_add_fuzzer(ico_reader ${CMAKE_CURRENT_SOURCE_DIR}/ico_reader_fuzz.cpp quillora_codecs)

# The EXIF reader: marker scan, TIFF header, IFD0 and the Exif directory, value texts and listings.
quillora_add_fuzzer(exif_reader ${CMAKE_CURRENT_SOURCE_DIR}/exif_reader_fuzz.cpp quillora_codecs)

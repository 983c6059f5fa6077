# The animated GIF model: the block walk of the reader, the LZW decoder, the frame-adding parser,
# and the palette and minimising steps over whatever loads, written again and read back.
quillora_add_fuzzer(gif_reader ${CMAKE_CURRENT_SOURCE_DIR}/gif_reader_fuzz.cpp quillora_gif)

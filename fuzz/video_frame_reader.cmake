# The video-frame reader: the open, the stream's facts and the first frames decoded and converted,
# read forwards and again from the start.
quillora_add_fuzzer(video_frame_reader ${CMAKE_CURRENT_SOURCE_DIR}/video_frame_reader_fuzz.cpp
  quillora_platform_media quillora_platform_sys)

# The single-instance channel's messages: the running instance's reading of a request and the later
# start's reading of an answer.
quillora_add_fuzzer(instance_channel ${CMAKE_CURRENT_SOURCE_DIR}/instance_channel_fuzz.cpp quillora_shell Qt6::Network)

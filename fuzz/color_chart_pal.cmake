# The colour chart's own reader of palette files: its block-wise line count and its line rules.
quillora_add_fuzzer(color_chart_pal ${CMAKE_CURRENT_SOURCE_DIR}/color_chart_pal_fuzz.cpp quillora_dialogs)

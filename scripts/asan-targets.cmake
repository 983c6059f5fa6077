# Included after project() by scripts/asan.sh (CMAKE_PROJECT_INCLUDE): the folders named in
# QUILLORA_ASAN_TARGETS are compiled with AddressSanitizer and UndefinedBehaviorSanitizer (at -O0, to
# build quickly), the rest as in the ordinary build, and every program links the sanitizers' run
# time, so a double or mismatched free anywhere is still caught.
function(quillora_asan_instrument)
  foreach(t IN LISTS QUILLORA_ASAN_TARGETS)
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE -O0 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillora_asan_instrument)

if(PANTRIO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's UBSan also checks pointer arithmetic on null, which rapidjson's internal stack does on
    # every parse and write. Only the dependency's headers are left out (sanitizers/ignorelist.txt);
    # our own code keeps the full check.
    add_compile_options(-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/sanitizers/ignorelist.txt)
  endif()
endif()
if(PANTRIO_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Coverage for libFuzzer in all our code; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

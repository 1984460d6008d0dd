# Warnings for our own targets only; third-party headers come in as system includes.
add_library(pantrio_warnings INTERFACE)
target_compile_options(pantrio_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
# GCC 12 reports std::variant moves as "maybe uninitialized" at -O2; a known false positive.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(pantrio_warnings INTERFACE -Wno-maybe-uninitialized)
endif()
# The presets turn warnings into errors, so that a warning stops the build where it appears.
option(PANTRIO_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)
if(PANTRIO_WARNINGS_AS_ERRORS)
  target_compile_options(pantrio_warnings INTERFACE -Werror)
endif()

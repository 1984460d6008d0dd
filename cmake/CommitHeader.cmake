# Writes OUT with the commit the sources are at (`git rev-parse --short=12 HEAD`, "+" when files
# differ from it; "unknown" outside a git checkout), as `#define PANTRIO_COMMIT "..."`. Run at every
# build; the file is rewritten only when the text changes, so only what includes it is rebuilt.
#   cmake -DSOURCE_DIR=... -DOUT=... -P CommitHeader.cmake
set(commit "unknown")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND head)
    set(commit ${head})
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} diff --quiet HEAD --
      RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
    if(changed)
      set(commit "${commit}+")
    endif()
  endif()
endif()
set(text "#define PANTRIO_COMMIT \"${commit}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()

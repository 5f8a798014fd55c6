# Gives a program the version resource of cmake/version.rc.in: the project's version, the same
# one the updater compares releases with, and the program's own description and file name.
function(nesk_version_resource target description)
  set(NESK_FILE_DESCRIPTION ${description})
  set(NESK_PROGRAM_NAME ${target})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

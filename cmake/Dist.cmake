# The installable package in build/dist: the installer beside a folder Data that holds the
# programs and data under the names the installer copies from.
#   cmake --build build --target dist
set(TROVIK_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(_dist_data ${TROVIK_DIST_DIR}/Data)

set(_dist_commands
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_dist_data}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Install> ${TROVIK_DIST_DIR}/Install
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:UnInstall> ${_dist_data}/UnInstall.Exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Trovik> ${_dist_data}/Trovik.Exe)
foreach(_asset MobilePhone.txt TrovikSND.mp3)
  list(APPEND _dist_commands
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/${_asset} ${_dist_data}/${_asset})
endforeach()

add_custom_target(dist ${_dist_commands}
  COMMENT "Laying out the installable package in ${TROVIK_DIST_DIR}"
  VERBATIM)
add_dependencies(dist Install UnInstall Trovik)

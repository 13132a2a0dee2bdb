# cmake --build build --target format
# Rewrites every tracked C++ file in the project's .clang-format style: the style that
# scripts/test.sh checks with clang-format --dry-run -Werror.
add_custom_target(format
  COMMAND sh -c "git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i"
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Formatting the tracked C++ files with clang-format"
  VERBATIM)

# trovik_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable under CTest, with the test programs' shared support library
# (tests/support). Every test gets its own prefix folder (KORVEL_PREFIX) and the offscreen
# platform unless it asks for a real X server. A WINDOW_FREE test links only its LIBS and the
# window-free picture makers, and only the shared libraries it really calls: it proves that
# what it tests runs without Qt's widgets.
function(trovik_add_test)
  cmake_parse_arguments(T "WINDOW_FREE" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_WINDOW_FREE)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} trovik_test_pictures GTest::gtest
      GTest::gtest_main)
    target_link_options(${T_NAME} PRIVATE -Wl,--as-needed)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} trovik_test_support GTest::gtest
      GTest::gtest_main)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TROVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR};TROVIK_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
endfunction()

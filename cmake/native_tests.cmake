# Builds tests/native, the sanitized tests of the pure rasteriser code, with the build machine's
# own compiler beside the cross build, and registers them with CTest.
include(ExternalProject)
find_program(NESK_HOST_CXX NAMES g++ REQUIRED)
set(NESK_NATIVE_BINARY_DIR ${CMAKE_BINARY_DIR}/native)
ExternalProject_Add(native_tests
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tests/native
  BINARY_DIR ${NESK_NATIVE_BINARY_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${NESK_HOST_CXX} -DCMAKE_BUILD_TYPE=Debug
  # Its own build tracks the sources it compiles.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
)
add_test(NAME core_sanitized_tests COMMAND ${NESK_NATIVE_BINARY_DIR}/core_sanitized_tests --gtest_brief=1)
set_tests_properties(core_sanitized_tests PROPERTIES TIMEOUT 600)

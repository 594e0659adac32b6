find_package(GTest REQUIRED)
include(GoogleTest)

# Helpers every test folder may use: temporary folders, running outside tools.
add_library(test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/temp_dir.cpp
                                ${CMAKE_SOURCE_DIR}/tests/support/tools.cpp
                                ${CMAKE_SOURCE_DIR}/tests/support/background_process.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(test_support PUBLIC GTest::gtest GTest::gmock platform_core)

# The default main takes the locale from the environment, as the programs do,
# so a run under LC_ALL=de_DE.UTF-8 shows any format that depends on it.
add_library(test_support_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
target_link_libraries(test_support_main PUBLIC GTest::gtest)

# mosaikum_add_tests(<folder> LIBS <targets...> [SOURCES <files...>] [NO_MAIN])
# builds every *.cpp below tests/<folder> into <folder>_tests, names its tests
# "<folder>.<Suite>.<Case>" and labels them <folder> (ctest -L <folder>).
function(mosaikum_add_tests folder)
  cmake_parse_arguments(ARG "NO_MAIN" "" "LIBS;SOURCES" ${ARGN})
  set(name ${folder}_tests)
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE test_support_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    MOSAIKUM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MOSAIKUM_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    TEST_PREFIX "${folder}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

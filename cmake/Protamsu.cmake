# Helpers shared by every folder.

# protamsu_subsystem(<program> <name> SOURCES ... [LIBS ...])
#   program is TAMSU or VUDO; makes the static library <program>_<name>
#   (lower case) and lists it in that program's core library.
function(protamsu_subsystem program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  string(TOLOWER "${program}_${name}" lib)
  add_library(${lib} STATIC ${A_SOURCES})
  target_link_libraries(${lib} PUBLIC platform common ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY PROTAMSU_${program}_LIBS ${lib})
endfunction()

# protamsu_tests(<name> LIBS ...): one test executable of the folder's
# tests/*.cpp, run by CTest from a fresh temporary drive per case.
function(protamsu_tests name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name}_tests)
  # A home folder of the tests' own: a test that reaches a drive by its
  # default place finds an empty one, never the user's drive_c with its
  # words and settings.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PROTAMSU_SOURCE_DIR=${CMAKE_SOURCE_DIR};HOME=${CMAKE_CURRENT_BINARY_DIR}/test-home"
    TIMEOUT 600)
endfunction()

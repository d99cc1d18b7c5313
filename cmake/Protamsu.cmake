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

# protamsu_tests(<name> [SHARDS n] LIBS ...): one test executable of the
# folder's tests/*.cpp, run by CTest from a fresh temporary drive per case;
# with SHARDS, as n CTest tests of a share of its cases each, so that a long
# executable runs on several cores (<name>_1 .. <name>_n).
function(protamsu_tests name)
  cmake_parse_arguments(A "" "SHARDS" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A home folder of the tests' own: a test that reaches a drive by its
  # default place finds an empty one, never the user's drive_c with its
  # words and settings. Each shard has its own, as they run at once.
  set(env "QT_QPA_PLATFORM=offscreen;PROTAMSU_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # The sanitizers make the real-window cases several times slower; a share
  # that fits its limit on an idle machine must not fail on a loaded one.
  set(limit 600)
  if(PROTAMSU_SANITIZE)
    set(limit 1800)
  endif()
  if(NOT A_SHARDS OR A_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name}_tests)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${env};HOME=${CMAKE_CURRENT_BINARY_DIR}/test-home" TIMEOUT ${limit})
    return()
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    add_test(NAME ${name}_${n} COMMAND ${name}_tests)
    set_tests_properties(${name}_${n} PROPERTIES
      ENVIRONMENT "${env};HOME=${CMAKE_CURRENT_BINARY_DIR}/test-home-${n};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}"
      TIMEOUT ${limit})
  endforeach()
endfunction()

# tavrin_layer(<name> [PORTABLE <source>...] [WINDOWS <source>...]
#                     [LINKS <target>...] [WINDOWS_LINKS <target>...])
#
# Makes the static library tavrin_<name> of one folder of src/. PORTABLE sources include no Windows
# header and are built natively as well. A layer links only layers below it.
function(tavrin_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "PORTABLE;WINDOWS;LINKS;WINDOWS_LINKS")
  if(WIN32)
    list(APPEND ARG_PORTABLE ${ARG_WINDOWS})
    list(APPEND ARG_LINKS ${ARG_WINDOWS_LINKS})
  endif()
  if(NOT ARG_PORTABLE)
    return()
  endif()
  add_library(tavrin_${name} STATIC ${ARG_PORTABLE})
  target_include_directories(tavrin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tavrin_${name} PUBLIC ${ARG_LINKS} PRIVATE tavrin_warnings)
endfunction()

# tavrin_tests(<name> [PORTABLE <source>...] [WINDOWS <source>...]
#                     [LINKS <target>...] [WINDOWS_LINKS <target>...] [SHARDS <count>]
#                     [HOST <script>])
#
# Makes the GoogleTest program <name>_tests and hands it to ctest. Under Wine it is split into
# SHARDS runs, each on a machine of its own (see scripts/wine-run). A HOST script sets that
# machine up and then runs the program; it doesn't go with SHARDS.
function(tavrin_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SHARDS;HOST" "PORTABLE;WINDOWS;LINKS;WINDOWS_LINKS")
  if(WIN32)
    list(APPEND ARG_PORTABLE ${ARG_WINDOWS})
    list(APPEND ARG_LINKS ${ARG_WINDOWS_LINKS})
  endif()
  if(NOT ARG_PORTABLE)
    return()
  endif()

  set(target ${name}_tests)
  add_executable(${target} ${ARG_PORTABLE})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} gmock_main tavrin_warnings)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  # Tests take longer to optimise than to run.
  target_compile_options(${target} PRIVATE -O0 $<$<PLATFORM_ID:Windows>:-Wa,-mbig-obj>)

  if(NOT WIN32 OR NOT ARG_SHARDS)
    if(ARG_HOST)
      set(host --host ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_HOST})
    endif()
    tavrin_test(${name} ${host} $<TARGET_FILE:${target}> --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "\\] 0 tests from")
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    tavrin_test(${name}.${shard} $<TARGET_FILE:${target}> --gtest_brief=1)
    set_tests_properties(${name}.${shard} PROPERTIES
      FAIL_REGULAR_EXPRESSION "\\] 0 tests from"
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# tavrin_test(<name> <program> [<argument>...])
#
# One ctest entry. A hang fails it.
function(tavrin_test name)
  if(WIN32)
    list(PREPEND ARGN ${PROJECT_SOURCE_DIR}/scripts/wine-run)
  endif()
  add_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# The generated headers, which clang-tidy needs before anything is compiled.
add_custom_target(tavrin_generated)

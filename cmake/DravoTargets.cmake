# Helpers shared by every directory of the build.

# Compile options of our own code: strict warnings, and the sanitizers when asked for.
add_library(dravo_options INTERFACE)
target_compile_options(dravo_options INTERFACE -Wall -Wextra -Werror)
# Stricter checks of our own code (third-party headers are SYSTEM and stay quiet): implicit
# narrowing and sign changes, names that hide others, C casts, casts that drop const, classes
# deleted through a base without a virtual destructor, and printf formats that cannot be checked.
target_compile_options(dravo_options INTERFACE
  -Wshadow -Wconversion -Wsign-conversion -Wcast-qual -Wformat=2
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor>)
# GCC 12's optimiser reports bounds and overlap faults inside the standard library that are not
# there (inlined std::string and std::vector copies at -O2/-O3); they stay warnings there. The
# sanitizer build checks the real bounds at run time.
target_compile_options(dravo_options INTERFACE
  "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=array-bounds;-Wno-error=restrict;-Wno-error=stringop-overflow>")
target_include_directories(dravo_options INTERFACE ${CMAKE_SOURCE_DIR})
if(DRAVO_SANITIZE)
  target_compile_options(dravo_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(dravo_options INTERFACE -fsanitize=address,undefined)
endif()
if(DRAVO_TSAN)
  if(DRAVO_SANITIZE)
    message(FATAL_ERROR "DRAVO_TSAN and DRAVO_SANITIZE exclude each other: one build each")
  endif()
  target_compile_options(dravo_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(dravo_options INTERFACE -fsanitize=thread)
endif()

# Test labels: every test is 'unit' or 'e2e'; the Windows build adds 'win', the Linux build
# 'linux'. 'concurrency': tests whose cases run threads against the library or the platform layer
# beneath it; the target dravo_concurrency_tests builds just those (the ThreadSanitizer leg).
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(DRAVO_HOST_LABEL win)
else()
  set(DRAVO_HOST_LABEL linux)
endif()

# On Windows the installation directory is one registry value for the whole machine (the whole
# Wine prefix): every Windows test sets or reads it. The tests run in a pool of Wine prefixes,
# one test per prefix at a time: each takes one CTest resource of type wineprefix
# (dravo_wine_test), and DRAVO_WINE_RUN (the crosscompiling emulator too) starts a program in
# the prefix its test was given. scripts/wine-env.sh BUILD_DIR makes the pool (hard-linked
# copies of the first prefix).
if(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND DRAVO_WINE)
  set(DRAVO_WINE_PREFIXES 4 CACHE STRING "Wine prefixes the Windows tests run in side by side")
  set(DRAVO_WINE_RUN ${CMAKE_BINARY_DIR}/wine-test.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-test.sh.in ${DRAVO_WINE_RUN} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DRAVO_WINE_RUN})
  file(WRITE ${CMAKE_BINARY_DIR}/wine-prefix-count "${DRAVO_WINE_PREFIXES}\n")
  set(prefixes)
  math(EXPR last "${DRAVO_WINE_PREFIXES} - 1")
  foreach(id RANGE ${last})
    list(APPEND prefixes "{\"id\": \"${id}\", \"slots\": 1}")
  endforeach()
  list(JOIN prefixes ", " prefixes)
  file(WRITE ${CMAKE_BINARY_DIR}/wine-resources.json
       "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"wineprefix\": [${prefixes}]}]}\n")
  # Plain ctest in the build directory reads it.
  set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/wine-resources.json)
endif()

# dravo_wine_test(TEST): a Windows test runs alone in one prefix of the pool.
function(dravo_wine_test name)
  if(DRAVO_WINE_RUN)
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "wineprefix:1")
  endif()
endfunction()

# GoogleTest: Debian's libgtest-dev natively, Debian's googletest sources for MinGW.
macro(dravo_require_gtest)
  if(NOT TARGET GTest::gtest_main)
    if(CMAKE_CROSSCOMPILING)
      set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
      add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    else()
      find_package(GTest REQUIRED)
    endif()
  endif()
endmacro()

# dravo_unit_test(NAME SOURCES ... LIBS ... [NO_GTEST_MAIN]): one GoogleTest executable,
# registered with CTest. NO_GTEST_MAIN: the sources bring their own main (for example one that
# lets the test executable also play a child process's part).
# Under the MinGW build CTest runs it through Wine (CMAKE_CROSSCOMPILING_EMULATOR).
function(dravo_unit_test name)
  cmake_parse_arguments(T "NO_GTEST_MAIN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  dravo_require_gtest()
  add_executable(${name} ${T_SOURCES})
  if(T_NO_GTEST_MAIN)
    set(gtest_library GTest::gtest)
  else()
    set(gtest_library GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE dravo_options ${gtest_library} ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "unit;${DRAVO_HOST_LABEL};${T_LABELS}")
  if(DRAVO_TSAN)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${CMAKE_SOURCE_DIR}/tests/tsan_suppressions.txt")
  endif()
  if("concurrency" IN_LIST T_LABELS)
    if(NOT TARGET dravo_concurrency_tests)
      add_custom_target(dravo_concurrency_tests)
    endif()
    add_dependencies(dravo_concurrency_tests ${name})
  endif()
  # Any test may open the log facility, which finds its directory through the installation
  # directory that a test beside it may have set.
  dravo_wine_test(${name})
endfunction()

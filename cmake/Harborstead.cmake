# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers that keep each subsystem folder a single static library and a single test executable,
# so adding a source file never means editing a shared list.

# Every target of the project's own code (src, tests, bench) is built with these warnings;
# HARBORSTEAD_WARNINGS_AS_ERRORS turns each into an error, so a warning stops the build that brings
# it, naming its file and line (meant for CI's test build).
option(HARBORSTEAD_WARNINGS_AS_ERRORS "Turn the warnings of the project's own code into errors" OFF)
set(HARBORSTEAD_COMPILE_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(HARBORSTEAD_WARNINGS_AS_ERRORS)
  list(APPEND HARBORSTEAD_COMPILE_WARNINGS -Werror)
endif()

# Makes the target's moc step re-run when the globbed list of sources changes. Ninja's moc step
# only depends on the headers it saw last time, so a newly added Q_OBJECT header would otherwise
# go without its moc code until a clean build: when the list changes, the step's stamp goes.
function(harborstead_autogen_follows_sources target sources)
  set(list_file ${CMAKE_BINARY_DIR}/source-lists/${target}.txt)
  string(REPLACE ";" "\n" content "${sources}")
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${content}")
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# harborstead_subsystem_library(<target> <folder> [DEPENDS <targets>...])
# Globs every .cpp/.h under <folder> (not recursing into folders that own a library of their own).
function(harborstead_subsystem_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${folder}/*.cpp" "${folder}/*.h" "${folder}/*.qrc")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${folder}/${excluded}/")
  endforeach()
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${HARBORSTEAD_COMPILE_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    harborstead_autogen_follows_sources(${target} "${sources}")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# harborstead_subsystem_tests(<name> <folder> LIBS <targets>...)
# One GoogleTest executable per subsystem, discovered by CTest.
function(harborstead_subsystem_tests name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
  if(NOT sources)
    return()
  endif()
  set(target harborstead_${name}_tests)
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${HARBORSTEAD_COMPILE_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE harborstead_test_support ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE
      HARBORSTEAD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      HARBORSTEAD_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()

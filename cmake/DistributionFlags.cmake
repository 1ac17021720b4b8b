# SPDX-License-Identifier: GPL-3.0-or-later
# With HARBORSTEAD_DISTRIBUTION_FLAGS on, a plain CMake build compiles and links with the flags the
# distribution builds its packages with, as `dpkg-buildflags` gives them, the way debian/rules
# gets them through debhelper (the packages themselves are built from debian/ by scripts/package,
# where debhelper passes the flags). The packager's options are kept: DEB_BUILD_MAINT_OPTIONS
# from the environment comes after this project's default, full hardening (so optimize=+lto adds
# to it and hardening=-pie overrides it), and DEB_BUILD_OPTIONS (noopt, ...) reaches
# dpkg-buildflags unchanged. dpkg-buildflags runs in the source folder, so its -ffile-prefix-map
# maps the sources' folder whatever folder CMake was started from; a build folder outside it is
# mapped too, so no folder of this machine is written into the objects. CMake reads no CPPFLAGS,
# so the preprocessor's flags join the compiler's.

if(NOT HARBORSTEAD_DISTRIBUTION_FLAGS)
  return()
endif()
find_program(HARBORSTEAD_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(distribution_maint_options "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
string(STRIP "${distribution_maint_options}" distribution_maint_options)

function(harborstead_distribution_flags out_var name)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${distribution_maint_options}"
                          ${HARBORSTEAD_DPKG_BUILDFLAGS} --get ${name}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

harborstead_distribution_flags(distribution_cppflags CPPFLAGS)
harborstead_distribution_flags(distribution_cxxflags CXXFLAGS)
harborstead_distribution_flags(distribution_ldflags LDFLAGS)
file(RELATIVE_PATH build_from_source ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
if(build_from_source MATCHES "^\\.\\./")
  list(APPEND distribution_cxxflags "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()
add_compile_options(${distribution_cppflags} ${distribution_cxxflags})
add_link_options(${distribution_ldflags})
message(STATUS "Distribution flags (DEB_BUILD_MAINT_OPTIONS=${distribution_maint_options}): "
               "${distribution_cppflags} ${distribution_cxxflags} | ${distribution_ldflags}")

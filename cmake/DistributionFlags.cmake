# SPDX-License-Identifier: GPL-3.0-or-later
# With HARBORSTEAD_DISTRIBUTION_FLAGS on, everything is compiled and linked with the flags the
# distribution builds its packages with, as `dpkg-buildflags` gives them (Debian's hardening:
# -fstack-protector-strong, -D_FORTIFY_SOURCE=2, -Wformat -Werror=format-security, and
# -Wl,-z,relro -Wl,-z,now with DEB_BUILD_MAINT_OPTIONS=hardening=+all). CMake reads no CPPFLAGS,
# so the preprocessor's flags join the compiler's.

if(NOT HARBORSTEAD_DISTRIBUTION_FLAGS)
  return()
endif()
find_program(HARBORSTEAD_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(harborstead_distribution_flags out_var name)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${HARBORSTEAD_DPKG_BUILDFLAGS} --get ${name}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

harborstead_distribution_flags(distribution_cppflags CPPFLAGS)
harborstead_distribution_flags(distribution_cxxflags CXXFLAGS)
harborstead_distribution_flags(distribution_ldflags LDFLAGS)
add_compile_options(${distribution_cppflags} ${distribution_cxxflags})
add_link_options(${distribution_ldflags})
message(STATUS "Distribution flags: ${distribution_cppflags} ${distribution_cxxflags} | ${distribution_ldflags}")

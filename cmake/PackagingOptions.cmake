# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack each time it packs: the packager's DEB_BUILD_OPTIONS of that moment decide whether
# the program and the module are stripped, as dh_strip decides for the packages built from debian/.
if("$ENV{DEB_BUILD_OPTIONS}" MATCHES "(^|[ ,])nostrip([ ,]|$)")
  set(CPACK_STRIP_FILES OFF)
else()
  set(CPACK_STRIP_FILES ON)
endif()

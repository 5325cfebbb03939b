# SPDX-License-Identifier: MIT
# The zip unpacks into one folder, absval-VERSION-win64.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

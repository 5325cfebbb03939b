# SPDX-License-Identifier: MIT
# The Windows zip, absval-VERSION-win64.zip (or -win32): what a Windows
# build installs, the exe and its texts, in one folder of the zip's name.
set(absval_package_file ${absval_windows_package}.zip)

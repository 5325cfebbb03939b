# SPDX-License-Identifier: MIT
# The Arch Linux package of a static build, absval-VERSION-1-ARCH.pkg.tar.zst:
# the program needs nothing of the system, so it depends on nothing.
# makepkg packs what cpack stages (install component arch) with the
# PKGBUILD and Arch's settings of this folder (make-package.cmake).
absval_platform(linux ${CMAKE_SYSTEM_PROCESSOR} linux)
absval_fact(arch_architecture ${linux_ARCH_ARCHITECTURE})
set(absval_package_file ${PROJECT_NAME}-${PROJECT_VERSION}-1-${linux_ARCH_ARCHITECTURE}.pkg.tar.zst)

# Arch's layout, the RPM's: the manual pages compressed, the documents in
# the doc directory, the licenses in the licenses directory.
absval_install_distribution_documents(arch)

find_program(MAKEPKG makepkg)
find_program(BWRAP bwrap)
set(CPACK_ABSVAL_MAKEPKG "${MAKEPKG}")
set(CPACK_ABSVAL_BWRAP "${BWRAP}")
set(CPACK_ABSVAL_ARCH_ARCHITECTURE ${linux_ARCH_ARCHITECTURE})
set(CPACK_ABSVAL_ARCH_FILE ${absval_package_file})
set(CPACK_ABSVAL_NOTICES "${absval_notices}")

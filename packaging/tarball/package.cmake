# SPDX-License-Identifier: MIT
# The tarball of a static build, absval-VERSION-linux-PROCESSOR.tar.gz:
# the program, its manual page and the documents side by side in one top
# directory (install component tarball).
set(name ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
absval_fact(package_tarball ${name}.tar.gz)
install(TARGETS absval RUNTIME DESTINATION . COMPONENT tarball EXCLUDE_FROM_ALL)
install(FILES ${absval_manual} README.md CHANGELOG.md LICENSE ${absval_notices}
    DESTINATION . COMPONENT tarball EXCLUDE_FROM_ALL)
set(CPACK_ABSVAL_TARBALL_NAME ${name})

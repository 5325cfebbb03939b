# SPDX-License-Identifier: MIT
# The tarball of a static build, absval-VERSION-linux-PROCESSOR.tar.gz:
# the program, its manual page and the documents side by side in one top
# directory (install component tarball).
set(name ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(absval_package_file ${name}.tar.gz)
install(TARGETS absval RUNTIME DESTINATION . COMPONENT tarball EXCLUDE_FROM_ALL)
install(FILES ${absval_manual} README.md CHANGELOG.md LICENSE ${absval_notices}
    DESTINATION . COMPONENT tarball EXCLUDE_FROM_ALL)
# A translation beside it, in a folder of its language: man -l nl/absval.1.
foreach(lang IN LISTS absval_languages)
    install(FILES ${absval_manual_${lang}} DESTINATION ${lang} COMPONENT tarball EXCLUDE_FROM_ALL)
endforeach()
set(CPACK_ABSVAL_TARBALL_NAME ${name})

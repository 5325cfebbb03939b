# SPDX-License-Identifier: MIT
# Run by cpack after it has made a package (CPACK_POST_BUILD_SCRIPTS),
# before it copies the package out and writes its checksum: a kind whose
# ARCHIVE (packaging/kinds/<kind>/kind.cmake) is zip, tar.gz or deb, which
# cpack-project.cmake sets as CPACK_ABSVAL_ARCHIVE, is made again here.  CPack adds the members in the order the file system lists
# them, which differs from one file system to the next, and records their
# owners and their access and change times.  Make the package again from
# the same files: in sorted order, every member time at SOURCE_DATE_EPOCH
# (in UTC, as cpack's TZ is), owned by root, the top folder rwxr-xr-x
# whatever the umask; a zip with Info-ZIP and no extra fields, a tarball
# with GNU tar and gzip without a name or time; each in its one top folder.
if(CPACK_ABSVAL_ARCHIVE STREQUAL "zip")
    find_program(ZIP zip REQUIRED)
    find_program(TOUCH touch REQUIRED)
    # The top folder, then what it holds.
    get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
    get_filename_component(stage ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
    file(GLOB members LIST_DIRECTORIES false RELATIVE ${stage} ${CPACK_TEMPORARY_DIRECTORY}/*)
    list(SORT members)
    list(PREPEND members ${top}/)
    file(CHMOD ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    execute_process(
        COMMAND ${TOUCH} -d @$ENV{SOURCE_DATE_EPOCH} -- ${members}
        COMMAND_ERROR_IS_FATAL ANY
        WORKING_DIRECTORY ${stage})
    foreach(zip IN LISTS CPACK_PACKAGE_FILES)
        file(REMOVE ${zip})
        execute_process(
            COMMAND ${ZIP} -q -X -9 ${zip} -- ${members}
            COMMAND_ERROR_IS_FATAL ANY
            WORKING_DIRECTORY ${stage})
    endforeach()
elseif(CPACK_ABSVAL_ARCHIVE STREQUAL "tar.gz")
    find_program(TAR NAMES gtar tar REQUIRED)
    find_program(GZIP gzip REQUIRED)
    # The top directory and what it holds, as cpack staged them.
    get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
    get_filename_component(stage ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
    foreach(tarball IN LISTS CPACK_PACKAGE_FILES)
        file(REMOVE ${tarball})
        execute_process(
            COMMAND ${TAR} --format=gnu --sort=name --mtime=@$ENV{SOURCE_DATE_EPOCH}
                --owner=0 --group=0 --numeric-owner --mode=go-w,u+w -cf - ${top}
            COMMAND ${GZIP} -9n
            OUTPUT_FILE ${tarball}
            COMMAND_ERROR_IS_FATAL ANY
            WORKING_DIRECTORY ${stage})
    endforeach()
elseif(CPACK_ABSVAL_ARCHIVE STREQUAL "deb")
    # cpack writes each member of the package's ar archive with the mode of
    # the file it made for it, which the umask decides: rw-r--r--, as
    # dpkg-deb writes them.  Each member's header is 60 characters, its mode
    # 8 of them at 40, its size 10 at 48; a member starts at an even offset.
    find_program(DD dd REQUIRED)
    foreach(deb IN LISTS CPACK_PACKAGE_FILES)
        file(SIZE ${deb} size)
        set(offset 8)
        while(offset LESS size)
            file(READ ${deb} header OFFSET ${offset} LIMIT 60)
            if(NOT header MATCHES "`\n$")
                message(FATAL_ERROR "${deb}: no ar member header at ${offset}")
            endif()
            string(SUBSTRING "${header}" 48 10 member_size)
            string(STRIP "${member_size}" member_size)
            math(EXPR mode_at "${offset} + 40")
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E echo_append "100644  "
                COMMAND ${DD} of=${deb} bs=1 seek=${mode_at} conv=notrunc status=none
                COMMAND_ERROR_IS_FATAL ANY)
            math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
        endwhile()
    endforeach()
endif()

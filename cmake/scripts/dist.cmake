# SPDX-License-Identifier: MIT
# Makes the source tarball of the last commit: its tracked files under one
# top directory, with the commit time in cmake/commit-time, the same bytes
# from any clone of the commit in any directory and time zone (the member
# times are the commit's), and a SHA-256 checksum file beside it.
#   cmake -DGIT=... -DGZIP=... -DSOURCE=dir -DNAME=absval-1.2.3.4 -DOUTPUT=dir -P dist.cmake
set(tarball ${OUTPUT}/${NAME}.tar.gz)
# Neither the user's git configuration nor the platform change the bytes:
# the modes are 644 and 755, and no line ends are converted.
execute_process(
    COMMAND ${GIT} -c tar.umask=0022 -c core.autocrlf=false
        archive --format=tar --prefix=${NAME}/ HEAD
    COMMAND ${GZIP} -9n
    WORKING_DIRECTORY ${SOURCE}
    OUTPUT_FILE ${tarball}
    COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${tarball} sum)
file(WRITE ${tarball}.sha256 "${sum}  ${NAME}.tar.gz\n")
message(STATUS "${tarball}: ${sum}")

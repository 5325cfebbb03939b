# SPDX-License-Identifier: MIT
# The release's facts beside project(VERSION): the top entry of
# CHANGELOG.md, "## VERSION - YYYY-MM-DD", gives the release date, and
# every date that a document or package shows derives from it.

# Sets <prefix>_VERSION and <prefix>_DATE (YYYY-MM-DD) from the first entry
# of the changelog <file>; fails if it has none.
function(absval_read_changelog file prefix)
    file(STRINGS ${file} entries ENCODING UTF-8 REGEX "^## ")
    list(GET entries 0 top)
    if(NOT top MATCHES "^## ([0-9][0-9.]*) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
        message(FATAL_ERROR "${file}: the top entry is not \"## VERSION - YYYY-MM-DD\": ${top}")
    endif()
    set(${prefix}_VERSION ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${prefix}_DATE ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# Sets <out> to the seconds since 1970-01-01 00:00 UTC of the date
# YYYY-MM-DD at midnight UTC (the days from the civil date, as in the
# proleptic Gregorian calendar).
function(absval_date_epoch date out)
    string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" _ ${date})
    set(y ${CMAKE_MATCH_1})
    set(m ${CMAKE_MATCH_2})
    set(d ${CMAKE_MATCH_3})
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR mp "(${m} + 9) % 12")
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    math(EXPR seconds "${days} * 86400")
    set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# Sets <out> to the time <epoch> formatted as string(TIMESTAMP) does, in UTC.
function(absval_format_epoch epoch format out)
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP text "${format}" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    if(saved STREQUAL "")
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

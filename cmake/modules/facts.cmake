# SPDX-License-Identifier: MIT
# The facts of a build, which its packages' checks and the release checks
# read: each is stated once, here, by the configure that decides it, in
# absval-facts.sh in the build tree, a file that bash sources (name=value,
# or name=(words) for a list).

set_property(GLOBAL PROPERTY absval_facts "")

# States the fact <name> (lower case), of one value, or with LIST of the
# words after it.
function(absval_fact name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "LIST" "" "")
    if(NOT name MATCHES "^[a-z][a-z0-9_]*$")
        message(FATAL_ERROR "a fact's name is a shell variable's in lower case, not ${name}")
    endif()
    set(words)
    foreach(word IN LISTS arg_UNPARSED_ARGUMENTS)
        string(REPLACE "'" "'\\''" word "${word}")
        list(APPEND words "'${word}'")
    endforeach()
    list(JOIN words " " words)
    if(arg_LIST)
        set(line "${name}=(${words})")
    else()
        list(LENGTH arg_UNPARSED_ARGUMENTS count)
        if(count GREATER 1)
            message(FATAL_ERROR "the fact ${name} is one value, not ${arg_UNPARSED_ARGUMENTS}")
        endif()
        if(count EQUAL 0)
            set(words "''")
        endif()
        set(line "${name}=${words}")
    endif()
    set_property(GLOBAL APPEND PROPERTY absval_facts "${line}")
endfunction()

# Writes the facts stated so far to <file>.
function(absval_write_facts file)
    get_property(lines GLOBAL PROPERTY absval_facts)
    list(JOIN lines "\n" text)
    set(text "# The facts of this build, written by its configure (cmake/modules/facts.cmake).\n${text}\n")
    set(old "")
    if(EXISTS ${file})
        file(READ ${file} old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE ${file} "${text}")
    endif()
endfunction()

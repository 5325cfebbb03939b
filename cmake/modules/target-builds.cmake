# SPDX-License-Identifier: MIT
# The builds of the targets of the table (cmake/targets.cmake) in a
# developer tree: each in <tree>/targets/<name>, from the same source with
# its configure preset, made once for the target's tests and, where the
# release checks are added, its packages.  The native target's build is
# the tree itself.
include(ExternalProject)

# Sets <out> to the folder of the build of the target <name> in this tree.
function(absval_target_dir name out)
    if(name STREQUAL "native")
        set(${out} ${PROJECT_BINARY_DIR} PARENT_SCOPE)
    else()
        set(${out} ${PROJECT_BINARY_DIR}/targets/${name} PARENT_SCOPE)
    endif()
endfunction()

# Sets <prefix>_BUILDS to the folders of the builds that make the
# release's packages, in the table's order, and <prefix>_COUNT to the
# number of the release's downloads: each package of those builds and its
# bill of materials, the source tarball, and the C library's source where
# a static program ships.
function(absval_release_downloads prefix)
    absval_targets(targets)
    set(builds)
    set(count 1)
    set(c_library_source 0)
    foreach(name IN LISTS targets)
        absval_target_facts(${name} t)
        if(NOT t_PACKAGES)
            continue()
        endif()
        absval_target_dir(${name} dir)
        list(APPEND builds ${dir})
        # each package, and its bill of materials
        list(LENGTH t_PACKAGES packages)
        math(EXPR count "${count} + 2 * ${packages}")
        if(NOT t_LINKING STREQUAL "dynamic")
            set(c_library_source 1)
        endif()
    endforeach()
    math(EXPR count "${count} + ${c_library_source}")
    set(${prefix}_BUILDS ${builds} PARENT_SCOPE)
    set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# The build of a target of the table in this tree, <tree>/targets/<name>,
# from the same source with its configure preset (its generator too) and
# the same warning set, made once for both the target's tests and, where
# the release checks are added, its packages: then a target that ships is
# built whole, and given the release's code-signing settings.  None of
# this build's own flags go there: neither the cache's (CMAKE_CXX_FLAGS)
# nor the environment's (CXXFLAGS and LDFLAGS, as a distribution sets
# them), which are for this build's compiler.  Sets <out>_DIR to the
# build's directory and <out>_PROGRAM to its program.  A target whose
# compilers are missing is not built: its tests and the checks of its
# packages report themselves skipped, naming them.
function(absval_target_build name out)
    absval_target_facts(${name} t)
    absval_target_dir(${name} dir)
    set(program ${dir}/absval)
    if(t_SYSTEM STREQUAL "Windows")
        set(program ${dir}/absval.exe)
    elseif(t_SYSTEM STREQUAL "WASI")
        # The runner that users start, beside absval.wasm.
        set(program ${dir}/absval.mjs)
    endif()
    set(${out}_DIR ${dir} PARENT_SCOPE)
    set(${out}_PROGRAM ${program} PARENT_SCOPE)
    absval_missing_programs(missing ${t_CXX} ${t_WINDRES})
    if(TARGET absval_${name} OR missing)
        return()
    endif()
    set(clean_env ${CMAKE_COMMAND} -E env
        --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS)
    # The tests need the program only; the packages, all that they hold.
    set(build_target --target absval)
    if(ABSVAL_RELEASE_CHECKS AND t_PACKAGES)
        set(build_target)
    endif()
    # Its time is this tree's: SOURCE_DATE_EPOCH where this tree's first
    # configure had it, and otherwise the last commit's, also where the
    # build that configures it was started by cpack, which sets it.
    if(ABSVAL_GIVEN_SOURCE_DATE_EPOCH STREQUAL "")
        set(epoch_env --unset=SOURCE_DATE_EPOCH)
    else()
        set(epoch_env SOURCE_DATE_EPOCH=${ABSVAL_GIVEN_SOURCE_DATE_EPOCH})
    endif()
    ExternalProject_Add(absval_${name}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${dir}
        CONFIGURE_COMMAND ${clean_env} ${epoch_env} ${CMAKE_COMMAND} -S <SOURCE_DIR> --preset ${name}
            -B <BINARY_DIR> -DABSVAL_WARNINGS=${ABSVAL_WARNINGS}
        BUILD_COMMAND ${clean_env} ${CMAKE_COMMAND} --build <BINARY_DIR> ${build_target}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${program})
endfunction()

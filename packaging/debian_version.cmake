# The Debian package's version, made from the text `--version` prints after the program's name
# (`git describe --always --dirty` of the checkout, else the project's version), so that the
# package and its programs name the same build. A Debian version must start with a digit and sort
# upwards as the history goes on; `git describe` gives a bare commit hash before the first tag.
#
#   v0.2 / 0.2                -> 0.2               a tagged commit
#   v0.2-5-g3f2a9c1           -> 0.2+git5.3f2a9c1  5 commits after the tag
#   3f2a9c1 (no tag yet)      -> BASE+gitN.3f2a9c1 N: the commits up to it, BASE: the project's version
#   any of them with -dirty   -> the same and +dirty (built from a tree with changes)
#   anything else             -> BASE+ and the text with what a version cannot hold made dots
#
# populace_debian_version(OUT DESCRIBE BASE COMMITS): COMMITS is the count of commits up to the
# hash (git rev-list --count), or empty when it is not known.
#
# Run as a script (cmake -DCHECK=ON -P debian_version.cmake) it checks the table above.
function(populace_debian_version out describe base commits)
    set(text "${describe}")
    set(dirty "")
    if(text MATCHES "^(.*)-dirty$")
        set(text "${CMAKE_MATCH_1}")
        set(dirty "+dirty")
    endif()
    if(text MATCHES "^v?([0-9][0-9A-Za-z.+~]*)-([0-9]+)-g([0-9a-f]+)$")
        set(version "${CMAKE_MATCH_1}+git${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
    elseif(text MATCHES "^[0-9a-f]+$" AND NOT text MATCHES "^[0-9]+$")
        if(commits MATCHES "^[0-9]+$")
            set(version "${base}+git${commits}.${text}")
        else()
            set(version "${base}+git.${text}")
        endif()
    elseif(text MATCHES "^v?([0-9][0-9A-Za-z.+~]*)$")
        set(version "${CMAKE_MATCH_1}")
    else()
        string(REGEX REPLACE "[^0-9A-Za-z.+~]+" "." cleaned "${text}")
        string(REGEX REPLACE "^[.]+|[.]+$" "" cleaned "${cleaned}")
        set(version "${base}+${cleaned}")
    endif()
    set(${out} "${version}${dirty}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND CHECK)
    cmake_minimum_required(VERSION 3.25)
    # describe | commits | expected
    set(cases
        "v0.2||0.2"
        "0.2||0.2"
        "0.1||0.1"
        "v0.2-5-g3f2a9c1||0.2+git5.3f2a9c1"
        "v0.2-5-g3f2a9c1-dirty||0.2+git5.3f2a9c1+dirty"
        "28089a6|412|0.1+git412.28089a6"
        "28089a6-dirty|412|0.1+git412.28089a6+dirty"
        "abcdef1||0.1+git.abcdef1"
        "release/two_x||0.1+release.two.x")
    set(failures 0)
    foreach(case IN LISTS cases)
        string(REPLACE "|" ";" fields "${case}")
        list(GET fields 0 describe)
        list(GET fields 1 commits)
        list(GET fields 2 expected)
        populace_debian_version(got "${describe}" 0.1 "${commits}")
        if(NOT got STREQUAL expected)
            message("'${describe}' gave '${got}', not '${expected}'")
            math(EXPR failures "${failures} + 1")
        endif()
        if(DPKG)
            execute_process(COMMAND ${DPKG} --validate-version "${got}" RESULT_VARIABLE invalid
                            OUTPUT_QUIET ERROR_VARIABLE why)
            if(invalid)
                message("'${got}' is not a Debian version: ${why}")
                math(EXPR failures "${failures} + 1")
            endif()
        endif()
    endforeach()
    # Later builds sort after earlier ones.
    if(DPKG)
        foreach(pair "0.1+git411.ffffff0 lt 0.1+git412.0000000" "0.2 lt 0.2+git5.3f2a9c1"
                     "0.2+git5.3f2a9c1 lt 0.3" "0.1+git412.28089a6 lt 0.2")
            separate_arguments(pair)
            execute_process(COMMAND ${DPKG} --compare-versions ${pair} RESULT_VARIABLE wrong)
            if(wrong)
                message("dpkg does not sort ${pair}")
                math(EXPR failures "${failures} + 1")
            endif()
        endforeach()
    endif()
    if(failures)
        message(FATAL_ERROR "${failures} wrong Debian versions")
    endif()
endif()

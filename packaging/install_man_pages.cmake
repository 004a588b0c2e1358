# Part of `cmake --install` (packaging/CMakeLists.txt sets the variables): makes the man page of
# each program with help2man from its --help and --version, gzipped as Debian keeps man pages,
# in POPULACE_MAN_BUILD_DIR, and installs it under the prefix (DESTDIR and the install manifest
# as for any installed file).
#
#   POPULACE_MAN_PAGES        NAME|PATH|DESCRIPTION for each program
#   POPULACE_VERSION_PROGRAM  the program whose --version names a program that has none
#   POPULACE_MAN_DESTINATION  share/man/man1, under the prefix
file(MAKE_DIRECTORY "${POPULACE_MAN_BUILD_DIR}")
execute_process(COMMAND "${POPULACE_VERSION_PROGRAM}" --version
                OUTPUT_VARIABLE version_line OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed OR NOT version_line MATCHES "^[^ ]+ (.+)$")
    message(FATAL_ERROR "${POPULACE_VERSION_PROGRAM} --version failed: ${version_line}")
endif()
set(version "${CMAKE_MATCH_1}")

set(made "")
foreach(page IN LISTS POPULACE_MAN_PAGES)
    string(REPLACE "|" ";" fields "${page}")
    list(GET fields 0 name)
    list(GET fields 1 path)
    list(GET fields 2 description)
    # The page's footer names the program and its version, as --version prints them.
    set(options --no-info --section=1 "--name=${description}")
    # A program that prints no version line of its own gets the programs' version.
    execute_process(COMMAND "${path}" --version RESULT_VARIABLE no_version
                    OUTPUT_QUIET ERROR_QUIET)
    if(no_version)
        list(APPEND options "--version-string=${version}")
    endif()
    set(page_file "${POPULACE_MAN_BUILD_DIR}/${name}.1")
    # The help is text for a terminal: no window, no display asked for.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                            "${POPULACE_HELP2MAN}" ${options} "--output=${page_file}" "${path}"
                    RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
        message(FATAL_ERROR "help2man could not make the man page of ${name}: ${why}")
    endif()
    # gzip -n: no name or time stamp in the file, so that the same page gives the same bytes.
    execute_process(COMMAND gzip -9nf "${page_file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress ${page_file}")
    endif()
    list(APPEND made "${page_file}.gz")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${POPULACE_MAN_DESTINATION}" TYPE FILE
     FILES ${made})

# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE): the package's version from
# the packaged normgrid's --version, the text every program prints, as a Debian version
# (debian_version.cmake). Taken here rather than when the build was configured, because the
# programs take their version again at every build.
include("${CPACK_POPULACE_PACKAGING_DIR}/debian_version.cmake")

file(READ "${CPACK_POPULACE_VERSION_PROGRAM_FILE}" program)
execute_process(COMMAND "${program}" --version OUTPUT_VARIABLE line
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT line MATCHES "^[^ ]+ ([^ ]+)$")
    message(FATAL_ERROR "no version from ${program} --version (is it built?): ${line}")
endif()
set(describe "${CMAKE_MATCH_1}")

# Before the first tag the version is a bare commit hash: the count of commits up to it orders
# the packages.
set(commits "")
if(describe MATCHES "^([0-9a-f]+)(-dirty)?$" AND CPACK_POPULACE_GIT)
    execute_process(COMMAND "${CPACK_POPULACE_GIT}" rev-list --count "${CMAKE_MATCH_1}"
                    WORKING_DIRECTORY "${CPACK_POPULACE_SOURCE_DIR}"
                    OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(commits "")
    endif()
endif()

populace_debian_version(version "${describe}" "${CPACK_POPULACE_BASE_VERSION}" "${commits}")
set(CPACK_PACKAGE_VERSION "${version}")
set(CPACK_DEBIAN_PACKAGE_VERSION "${version}")

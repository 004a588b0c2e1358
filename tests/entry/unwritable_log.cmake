# Runs -DPROGRAM once headless with its standard output on /dev/full and checks that it says so
# in one line naming -DNAME and exits with status 1. Writes no file.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PROGRAM} --headless --seed 1
                OUTPUT_FILE /dev/full RESULT_VARIABLE status ERROR_VARIABLE err)
set(expected "${NAME}: could not write the run log to standard output\n")
if(NOT status EQUAL 1 OR NOT err STREQUAL expected)
    message(FATAL_ERROR "status ${status} (expected 1), standard error '${err}' "
                        "(expected '${expected}')")
endif()

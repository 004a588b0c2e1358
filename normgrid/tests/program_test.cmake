# Runs the normgrid program (-DPROGRAM=path) and checks what it prints.
cmake_minimum_required(VERSION 3.25)

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

# Without a display, so that a run without --headless reports that instead of opening the
# window (the tests' environment may name the offscreen platform).
function(run_program)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            --unset=QT_QPA_PLATFORM ${PROGRAM} ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

# A seeded headless run with the default choices: 152 lines, set-up line first, end line last.
run_program(--headless --seed 7)
if(NOT status EQUAL 0)
    fail("--headless --seed 7 exited with ${status}: ${err}")
endif()
if(NOT err STREQUAL "")
    fail("--headless --seed 7 wrote to standard error: ${err}")
endif()
string(REGEX MATCHALL "\n" newlines "${out}")
list(LENGTH newlines lines)
if(NOT lines EQUAL 152)
    fail("expected 152 log lines, got ${lines}")
endif()
if(NOT out MATCHES "^0 : [0-9]\\.[0-9][0-9][0-9][0-9]\nAgree:")
    fail("unexpected first lines: ${out}")
endif()
if(NOT out MATCHES "\n50 : [0-9]+  [0-9]\\.[0-9][0-9][0-9][0-9]\n[-0-9]+  [-0-9]+ [-0-9]+ \nNormal End of Job\n$")
    fail("unexpected last lines: ${out}")
endif()
set(first_log "${out}")

# The same seed and choices repeat the run; all options together are accepted.
run_program(--headless --seed 7)
if(NOT out STREQUAL first_log)
    fail("the same seed gave a different log")
endif()
run_program(--headless --seed 3 --rounds 100 --pmutation 0.5 --dimsize 10 --initial-dist 0.4
            --mutation --punishment)
string(REGEX MATCHALL "\n" newlines "${out}")
list(LENGTH newlines lines)
if(NOT status EQUAL 0 OR NOT lines EQUAL 302)
    fail("a 100-round run exited with ${status} after ${lines} lines: ${err}")
endif()

# A log that cannot be written (a full disk) is reported: status 1 and one line.
if(EXISTS /dev/full)
    execute_process(COMMAND ${PROGRAM} --headless --seed 7 RESULT_VARIABLE status
                    OUTPUT_FILE /dev/full ERROR_VARIABLE err)
    if(NOT status EQUAL 1 OR NOT err MATCHES "^normgrid: [^\n]*\n$")
        fail("writing to a full disk: status ${status}, error '${err}'")
    endif()
endif()

# Bad input: status 2, nothing on standard output, one line on standard error.
# Each case is one command line; "-" stands for none (no --headless and no display: the window
# cannot open).
set(bad_inputs
    "--headless --rounds 75"
    "--headless --dimsize 4x"
    "--headless --initial-dist"
    "--headless --seed -1"
    "--headless --colour red"
    "--headless --mutation=yes"
    "--seed 3"
    "-")
foreach(input IN LISTS bad_inputs)
    if(input STREQUAL "-")
        set(arguments "")
    else()
        separate_arguments(arguments UNIX_COMMAND "${input}")
    endif()
    run_program(${arguments})
    string(REGEX MATCHALL "\n" newlines "${err}")
    list(LENGTH newlines err_lines)
    if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err_lines EQUAL 1
       OR NOT err MATCHES "^normgrid: ")
        fail("'${input}': status ${status}, output '${out}', error '${err}'")
    endif()
endforeach()

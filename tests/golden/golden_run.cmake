# Runs a program once (-DPROGRAM, -DARGS separated by blanks) in a fresh folder of its own and
# compares the SHA-256 of what it printed (-DLOG_SHA256) and, when -DFILE_NAME is given, of the
# file it wrote there (-DFILE_SHA256). The folder is removed afterwards, also on a mismatch.
cmake_minimum_required(VERSION 3.25)

separate_arguments(ARGS UNIX_COMMAND "${ARGS}")
string(RANDOM LENGTH 12 suffix)
set(base "$ENV{TMPDIR}")
if(base STREQUAL "")
    set(base "/tmp")
endif()
set(folder "${base}/golden-run-${suffix}")
file(MAKE_DIRECTORY "${folder}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${PROGRAM} ${ARGS}
                WORKING_DIRECTORY "${folder}"
                RESULT_VARIABLE status OUTPUT_FILE "${folder}/log.txt" ERROR_VARIABLE err)
set(problems "")
if(NOT status EQUAL 0)
    string(APPEND problems "exited with ${status}: ${err}\n")
endif()
file(SHA256 "${folder}/log.txt" log_sha)
if(NOT log_sha STREQUAL LOG_SHA256)
    string(APPEND problems "log SHA-256 ${log_sha}, expected ${LOG_SHA256}\n")
endif()
if(DEFINED FILE_NAME)
    if(EXISTS "${folder}/${FILE_NAME}")
        file(SHA256 "${folder}/${FILE_NAME}" file_sha)
    else()
        set(file_sha "(no file)")
    endif()
    if(NOT file_sha STREQUAL FILE_SHA256)
        string(APPEND problems "${FILE_NAME} SHA-256 ${file_sha}, expected ${FILE_SHA256}\n")
    endif()
endif()
file(REMOVE_RECURSE "${folder}")
if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${ARGS}:\n${problems}")
endif()

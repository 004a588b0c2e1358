# `PROGRAM --version` prints one line, "NAME <version>", and exits with status 0.
execute_process(COMMAND ${PROGRAM} --version RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "--version gave status ${status}: ${err}")
endif()
if(NOT out MATCHES "^${NAME} [^ \n]+\n$")
    message(FATAL_ERROR "--version printed '${out}'")
endif()
if(NOT err STREQUAL "")
    message(FATAL_ERROR "--version wrote to standard error: ${err}")
endif()

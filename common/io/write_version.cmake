# Writes OUTPUT (a source that defines the version text) from `git describe` in SOURCE_DIR, or
# FALLBACK when that is not a checkout or git is missing. Leaves OUTPUT alone when unchanged.
set(version "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(version "")
    endif()
endif()
if(version STREQUAL "")
    set(version ${FALLBACK})
endif()
set(text "// Written by write_version.cmake at build time.
namespace common::version_detail {
extern const char* const kText;
const char* const kText = \"${version}\";
}  // namespace common::version_detail
")
set(old "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()

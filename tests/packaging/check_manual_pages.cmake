# Renders each manual page of PAGES as man would show it, 80 columns wide;
# any warning of the formatter fails.
foreach(page ${PAGES})
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 man --warnings -l "${page}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE warnings)
    if(NOT result EQUAL 0 OR NOT warnings STREQUAL "" OR shown STREQUAL "")
        message(FATAL_ERROR "${page} does not render cleanly (${result}):\n${warnings}")
    endif()
endforeach()

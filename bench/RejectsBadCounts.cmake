# ctest -L bench: spacehound-bench handed a count that is not one (zero, a sign, letters, a trailing word,
# a number past an int) ends with status 2 and says why, rather than crashing or printing a result; a good
# count still scans. Run as `cmake -DBENCH=<spacehound-bench> -DROOT=<folder> -P RejectsBadCounts.cmake`.
set(bad_cases
    "scan|--threads|0" "scan|--threads|-2" "scan|--threads|x" "scan|--threads|3x" "scan|--threads|99999999999"
    "monitor|--readings|0" "monitor|--readings|x" "app|--runs|x" "duplicates|--min-size|-1")
foreach(case IN LISTS bad_cases)
    string(REPLACE "|" ";" words "${case}")
    list(GET words 0 command)
    list(GET words 1 name)
    list(GET words 2 value)
    set(arguments ${command})
    if(NOT command STREQUAL "monitor")
        list(APPEND arguments ${ROOT})
    endif()
    execute_process(COMMAND ${BENCH} ${arguments} ${name} ${value}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 2 OR errors STREQUAL "" OR NOT output STREQUAL "")
        message(SEND_ERROR "${command} ${name} '${value}': status ${status}, output '${output}', errors '${errors}'")
    endif()
endforeach()

execute_process(COMMAND ${BENCH} scan ${ROOT} --threads 2 RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "\"nodes\"")
    message(SEND_ERROR "scan --threads 2: status ${status}, output '${output}'")
endif()

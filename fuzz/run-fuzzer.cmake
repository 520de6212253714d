# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Runs one fuzzer for a bounded time on a fresh copy of its seed corpus, so the seeds in the
# repository stay as they are, and fails on any finding (crash, broken property, leak, hang).
#
#   cmake -DFUZZER=<program> -DSEEDS=<seed folder> -DWORK=<scratch folder> -DSECONDS=<n>
#         [-DOPTIONS=<more libFuzzer options, ;-separated>] -P run-fuzzer.cmake

foreach(variable FUZZER SEEDS WORK SECONDS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "run-fuzzer.cmake needs -D${variable}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/findings")
file(COPY "${SEEDS}/" DESTINATION "${WORK}/corpus")

execute_process(
    COMMAND "${FUZZER}"
        -max_total_time=${SECONDS}
        -timeout=10
        -print_final_stats=1
        "-artifact_prefix=${WORK}/findings/"
        ${OPTIONS}
        "${WORK}/corpus"
    RESULT_VARIABLE status)

if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${status}); the input is in ${WORK}/findings/. "
                        "Keep it before the next run clears that folder; once the fault is fixed, "
                        "add it to ${SEEDS}/.")
endif()

# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The version and the day of the release, from the newest heading of NEWS.md,
# "## X.Y.Z (YYYY-MM-DD)": the one place where a release is stated. Included before project(),
# it sets trimvel_version, TRIMVEL_RELEASE_DATE and TRIMVEL_RELEASE_EPOCH (that day's 00:00 UTC
# in seconds, the SOURCE_DATE_EPOCH of the release's own files). Run as a script
# (cmake -P cmake/release.cmake), it prints "X.Y.Z YYYY-MM-DD EPOCH" for the release scripts.

get_filename_component(trimvel_news ${CMAKE_CURRENT_LIST_DIR}/../NEWS.md ABSOLUTE)
if(NOT EXISTS ${trimvel_news})
    message(FATAL_ERROR "${trimvel_news} is missing: it names the version and its day")
endif()
file(STRINGS ${trimvel_news} trimvel_heading ENCODING UTF-8 LIMIT_COUNT 1 REGEX "^## ")
set(trimvel_date_pattern "([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
if(NOT trimvel_heading MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(${trimvel_date_pattern}\\)$")
    message(FATAL_ERROR "NEWS.md: the newest heading is \"${trimvel_heading}\", not "
                        "\"## X.Y.Z (YYYY-MM-DD)\"")
endif()
set(trimvel_version ${CMAKE_MATCH_1})
set(TRIMVEL_RELEASE_DATE ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})
math(EXPR trimvel_y "${CMAKE_MATCH_2}")
math(EXPR trimvel_m "1${CMAKE_MATCH_3} - 100")
math(EXPR trimvel_d "1${CMAKE_MATCH_4} - 100")
set(trimvel_month_days 31 29 31 30 31 30 31 31 30 31 30 31)
if(trimvel_m LESS 1 OR trimvel_m GREATER 12 OR trimvel_d LESS 1)
    message(FATAL_ERROR "NEWS.md: ${TRIMVEL_RELEASE_DATE} is no day")
endif()
math(EXPR trimvel_i "${trimvel_m} - 1")
list(GET trimvel_month_days ${trimvel_i} trimvel_days)
math(EXPR trimvel_by4 "${trimvel_y} % 4")
math(EXPR trimvel_by100 "${trimvel_y} % 100")
math(EXPR trimvel_by400 "${trimvel_y} % 400")
if(trimvel_m EQUAL 2 AND (trimvel_by4 OR (NOT trimvel_by100 AND trimvel_by400)))
    set(trimvel_days 28)
endif()
if(trimvel_d GREATER trimvel_days)
    message(FATAL_ERROR "NEWS.md: ${TRIMVEL_RELEASE_DATE} is no day")
endif()
# Days since 1970-01-01 of a day of the proleptic Gregorian calendar (years from 1970 on).
if(trimvel_m LESS_EQUAL 2)
    math(EXPR trimvel_y "${trimvel_y} - 1")
    math(EXPR trimvel_m "${trimvel_m} + 9")
else()
    math(EXPR trimvel_m "${trimvel_m} - 3")
endif()
math(EXPR TRIMVEL_RELEASE_EPOCH
     "(${trimvel_y} * 365 + ${trimvel_y} / 4 - ${trimvel_y} / 100 + ${trimvel_y} / 400
       + (153 * ${trimvel_m} + 2) / 5 + ${trimvel_d} - 1 - 719468) * 86400")

if(NOT CMAKE_SCRIPT_MODE_FILE)
    # A new heading configures the build again: the version is in the program, its pages and
    # its packages.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${trimvel_news})
elseif(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo
                    "${trimvel_version} ${TRIMVEL_RELEASE_DATE} ${TRIMVEL_RELEASE_EPOCH}")
endif()

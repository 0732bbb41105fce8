# Proves every example of docs/touches.md with the program and checks that it prints what the
# page says: a ```touch block, then the ```text block of its output.
#   cmake -DPROGRAM=... -DDOC=docs/touches.md -DWORK=dir -P DocExamples.cmake
# The examples become a CMake list, so they hold no ";" (write statements on lines of their own).
file(READ "${DOC}" doc)
string(REGEX MATCHALL "```touch\n[^`]*```\n\n```text\n[^`]*```" examples "${doc}")
list(LENGTH examples count)
if(count EQUAL 0)
    message(FATAL_ERROR "no examples in ${DOC}")
endif()
file(MAKE_DIRECTORY "${WORK}")
set(number 0)
foreach(example IN LISTS examples)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "```touch\n([^`]*)```\n\n```text\n([^`]*)```" "\\1" touch "${example}")
    string(REGEX REPLACE "```touch\n([^`]*)```\n\n```text\n([^`]*)```" "\\2" expected "${example}")
    set(file "${WORK}/example-${number}.touch")
    file(WRITE "${file}" "${touch}")
    execute_process(COMMAND "${PROGRAM}" --prove "${file}"
        OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT out STREQUAL expected)
        message(FATAL_ERROR "example ${number} printed\n${out}${err}\nnot\n${expected}")
    endif()
endforeach()
message(STATUS "${count} examples proved as the page shows")

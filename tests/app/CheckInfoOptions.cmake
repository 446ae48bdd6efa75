# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the editor PROGRAM with no display, no Qt platform and an empty settings folder: --help,
# -h and --version (also after a file name) print their text on stdout and exit 0, writing
# nothing; without them the editor cannot start there.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/settings")
set(no_display ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY
    --unset=WAYLAND_DISPLAY XDG_CONFIG_HOME=${WORK_DIR}/settings HOME=${WORK_DIR}/settings
    ORVANDEL_EXIT_WHEN_IDLE=1)
set(failures "")

function(run_case expect_out)
    execute_process(COMMAND ${no_display} "${PROGRAM}" ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "${expect_out}")
        string(APPEND failures "\n  orvandel ${ARGN}: exit ${rc}, stdout '${out}', stderr '${err}'")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
    set(last_out "${out}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version_re "${VERSION}")
run_case("^orvandel ${version_re}\n$" --version)
run_case("^orvandel ${version_re}\n$" missing.itm --version)
run_case("^Usage: orvandel .*--version" --help)
set(help "${last_out}")
run_case("^Usage: orvandel " -h)
if(NOT last_out STREQUAL help)
    string(APPEND failures "\n  -h and --help print different texts")
endif()

# A command line the editor cannot run: exit 2 and a message, without a display, before any window.
foreach(bad "--no-such-option" "-p")
    execute_process(COMMAND ${no_display} "${PROGRAM}" ${bad} WORKING_DIRECTORY "${WORK_DIR}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^orvandel: .*\nUsage: orvandel ")
        string(APPEND failures "\n  orvandel ${bad}: exit ${rc}, stdout '${out}', stderr '${err}'")
    endif()
endforeach()

# Printing from the command line shows no window: a file it cannot open is told on standard
# error (the described message, then the file and why), not in a message box nobody can close.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        XDG_CONFIG_HOME=${WORK_DIR}/settings HOME=${WORK_DIR}/settings
                        "${PROGRAM}" -p "${WORK_DIR}/missing.itm"
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err TIMEOUT 30)
if(NOT rc EQUAL 1 OR NOT err MATCHES
   "orvandel: Failed to open document\\.\n[^\n]*/missing\\.itm: no such file\n")
    string(APPEND failures "\n  orvandel -p missing.itm: exit ${rc}, stderr '${err}'")
endif()

file(GLOB written RELATIVE "${WORK_DIR}" "${WORK_DIR}/*" "${WORK_DIR}/settings/*")
list(REMOVE_ITEM written settings)
if(written)
    string(APPEND failures "\n  files written: ${written}")
endif()

# The control: the same environment keeps the editor itself from starting.
execute_process(COMMAND ${no_display} "${PROGRAM}" WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
if(rc EQUAL 0)
    string(APPEND failures "\n  the editor started without a display: the check proves nothing here")
endif()

if(failures)
    message(FATAL_ERROR "info options:${failures}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

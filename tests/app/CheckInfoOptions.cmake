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

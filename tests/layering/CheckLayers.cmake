# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a lower layer includes from a higher one: the command-line tool, the resources and the
# name tables must build without the pages' and dialogs' folders; item/, names/, game/ and the
# record text in record/ without Qt; and the editor without the command-line tool.
file(GLOB_RECURSE lower_sources
     ${SOURCE_DIR}/cli/*.cpp ${SOURCE_DIR}/cli/*.h
     ${SOURCE_DIR}/res/*.cpp ${SOURCE_DIR}/res/*.h
     ${SOURCE_DIR}/names/*.h ${SOURCE_DIR}/names/*.cpp ${SOURCE_DIR}/item/*.cpp ${SOURCE_DIR}/item/*.h
     ${SOURCE_DIR}/game/*.cpp ${SOURCE_DIR}/game/*.h
     ${SOURCE_DIR}/record/*.cpp ${SOURCE_DIR}/record/*.h)
set(findings "")
foreach(f IN LISTS lower_sources)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "\"(views|dialogs|app)/")
            string(APPEND findings "${f}: ${line}\n")
        endif()
        if(f MATCHES "/record/" AND line MATCHES "\"cli/")
            string(APPEND findings "${f}: ${line}\n")
        endif()
        if(NOT f MATCHES "/(cli|res)/" AND line MATCHES "<Q[A-Za-z]*>")
            string(APPEND findings "${f}: ${line}\n")
        endif()
    endforeach()
endforeach()
file(GLOB_RECURSE editor_sources
     ${SOURCE_DIR}/views/*.cpp ${SOURCE_DIR}/views/*.h ${SOURCE_DIR}/dialogs/*.cpp ${SOURCE_DIR}/dialogs/*.h
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/framework/*.cpp ${SOURCE_DIR}/framework/*.h)
foreach(f IN LISTS editor_sources)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "\"cli/")
            string(APPEND findings "${f}: ${line}\n")
        endif()
    endforeach()
endforeach()
if(findings)
    message(FATAL_ERROR "Includes across layers:\n${findings}")
endif()

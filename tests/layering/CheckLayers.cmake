# Fails when a lower layer includes from a higher one: the command-line tool, the resources and the
# name tables must build without the pages' and dialogs' folders, and item/ and game/ without Qt.
file(GLOB_RECURSE lower_sources
     ${SOURCE_DIR}/cli/*.cpp ${SOURCE_DIR}/cli/*.h
     ${SOURCE_DIR}/res/*.cpp ${SOURCE_DIR}/res/*.h
     ${SOURCE_DIR}/names/*.h ${SOURCE_DIR}/names/*.cpp ${SOURCE_DIR}/item/*.cpp ${SOURCE_DIR}/item/*.h
     ${SOURCE_DIR}/game/*.cpp ${SOURCE_DIR}/game/*.h)
set(findings "")
foreach(f IN LISTS lower_sources)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "\"(views|dialogs|app)/")
            string(APPEND findings "${f}: ${line}\n")
        endif()
        if(NOT f MATCHES "/(cli|res)/" AND line MATCHES "<Q[A-Za-z]*>")
            string(APPEND findings "${f}: ${line}\n")
        endif()
    endforeach()
endforeach()
if(findings)
    message(FATAL_ERROR "Includes across layers:\n${findings}")
endif()

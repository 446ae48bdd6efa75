# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless every C++ source and header of the project starts with its licence's SPDX
# identifier, so that a file copied out of the project still says under which terms.
file(GLOB_RECURSE sources
     ${SOURCE_DIR}/item/*.[ch]* ${SOURCE_DIR}/framework/*.[ch]* ${SOURCE_DIR}/views/*.[ch]*
     ${SOURCE_DIR}/dialogs/*.[ch]* ${SOURCE_DIR}/app/*.[ch]* ${SOURCE_DIR}/res/*.[ch]*
     ${SOURCE_DIR}/cli/*.[ch]* ${SOURCE_DIR}/record/*.[ch]* ${SOURCE_DIR}/names/*.[ch]*
     ${SOURCE_DIR}/game/*.[ch]* ${SOURCE_DIR}/tests/*.[ch]* ${SOURCE_DIR}/bench/*.[ch]*
     ${SOURCE_DIR}/fuzz/*.[ch]*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
set(untagged "")
foreach(f IN LISTS sources)
    file(STRINGS "${f}" first LIMIT_COUNT 1)
    if(NOT first STREQUAL "// SPDX-License-Identifier: GPL-3.0-or-later")
        string(APPEND untagged "  ${f}\n")
    endif()
endforeach()
if(untagged)
    message(FATAL_ERROR "Sources without '// SPDX-License-Identifier: GPL-3.0-or-later' as their "
                        "first line:\n${untagged}")
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree BUILD_DIR into a staging folder DEST_DIR (as DESTDIR, prefix /usr)
# and checks that the desktop registration is complete and consistent: programs, desktop
# entry, MIME type, icons of every size, the zero-length new-item template, the AppStream
# metainfo (APPSTREAM_ID), man pages (unless MAN_PAGES is off), completion, copyright.
file(REMOVE_RECURSE "${DEST_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${DEST_DIR}"
            "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
set(root "${DEST_DIR}/usr")
set(failures "")

function(expect_file path)
    if(NOT EXISTS "${root}/${path}")
        set(failures "${failures}\n  missing: ${path}" PARENT_SCOPE)
    endif()
endfunction()

expect_file(bin/orvandel)
expect_file(bin/orvandel-cli)
expect_file(share/metainfo/${APPSTREAM_ID}.metainfo.xml)
expect_file(share/bash-completion/completions/orvandel-cli)
expect_file(share/doc/orvandel/copyright)
expect_file(share/doc/orvandel/changelog.gz)
if(MAN_PAGES)
    expect_file(share/man/man1/orvandel.1.gz)
    expect_file(share/man/man1/orvandel-cli.1.gz)
endif()
expect_file(share/applications/orvandel.desktop)
expect_file(share/mime/packages/orvandel-item.xml)
foreach(size 16 32 48 128)
    expect_file(share/icons/hicolor/${size}x${size}/apps/orvandel.png)
    expect_file(share/icons/hicolor/${size}x${size}/mimetypes/application-x-orvandel-item.png)
endforeach()
foreach(template "share/templates/BG Item.itm" "share/orvandel/templates/BG Item.itm")
    expect_file("${template}")
    if(EXISTS "${root}/${template}")
        file(SIZE "${root}/${template}" size)
        if(NOT size EQUAL 0)
            set(failures "${failures}\n  not empty (${size} bytes): ${template}")
        endif()
    endif()
endforeach()

# The desktop entry names the MIME type and the icon that were installed.
if(EXISTS "${root}/share/applications/orvandel.desktop")
    file(READ "${root}/share/applications/orvandel.desktop" desktop)
    file(READ "${root}/share/mime/packages/orvandel-item.xml" mime)
    foreach(line "Exec=orvandel %f" "Icon=orvandel" "MimeType=application/x-orvandel-item;")
        string(FIND "${desktop}" "${line}" at)
        if(at EQUAL -1)
            set(failures "${failures}\n  desktop entry lacks: ${line}")
        endif()
    endforeach()
    foreach(text "type=\"application/x-orvandel-item\"" "pattern=\"*.itm\""
                 "value=\"ITM V1  \"" "name=\"application-x-orvandel-item\"")
        string(FIND "${mime}" "${text}" at)
        if(at EQUAL -1)
            set(failures "${failures}\n  MIME type lacks: ${text}")
        endif()
    endforeach()
endif()

# The metainfo names the installed desktop entry, programs and MIME type.
if(EXISTS "${root}/share/metainfo/${APPSTREAM_ID}.metainfo.xml")
    file(READ "${root}/share/metainfo/${APPSTREAM_ID}.metainfo.xml" metainfo)
    foreach(text "<id>${APPSTREAM_ID}</id>"
                 "<launchable type=\"desktop-id\">orvandel.desktop</launchable>"
                 "<binary>orvandel</binary>" "<binary>orvandel-cli</binary>"
                 "<mediatype>application/x-orvandel-item</mediatype>")
        string(FIND "${metainfo}" "${text}" at)
        if(at EQUAL -1)
            set(failures "${failures}\n  metainfo lacks: ${text}")
        endif()
    endforeach()
endif()

if(failures)
    message(FATAL_ERROR "install into ${DEST_DIR}:${failures}")
endif()
file(REMOVE_RECURSE "${DEST_DIR}")

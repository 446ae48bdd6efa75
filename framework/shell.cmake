# SPDX-License-Identifier: GPL-3.0-or-later
# The application shell's half of the framework: application, document templates, frames,
# bars, the tab control view, settings, recent files and printing.
target_sources(orvandel_framework PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AfxFileDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AfxPrintDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CViewPrinting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CCommandLineInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CControlBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CCtrlView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CDialogBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CDocCommandTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CDocTemplate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CFrameWnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CReBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CRecentFileList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSingleDocTemplate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CStatusBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTabCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CToolBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CWinApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LockKeyState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuResource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/MenuStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/TabControlWidget.cpp
)
# The lock keys' state comes from X11's keyboard extension where it is available.
find_package(X11 QUIET)
if(X11_FOUND AND X11_Xkb_FOUND)
    target_compile_definitions(orvandel_framework PRIVATE ORVANDEL_HAVE_X11)
    target_include_directories(orvandel_framework PRIVATE ${X11_INCLUDE_DIR})
    target_link_libraries(orvandel_framework PRIVATE X11::X11)
endif()

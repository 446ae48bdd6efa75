# SPDX-License-Identifier: GPL-3.0-or-later
# The tab view and the main window's client view.
target_sources(orvandel_editor PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CTabCtrlView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/COrvandelView.cpp
)
# The printed sheet of the item that the view's print commands draw.
target_sources(orvandel_editor PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ItemSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemSheetContent.cpp
)

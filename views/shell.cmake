# The tab view and the main window's client view.
target_sources(orvandel_editor PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CTabCtrlView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/COrvandelView.cpp
)

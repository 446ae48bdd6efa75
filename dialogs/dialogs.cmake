# SPDX-License-Identifier: GPL-3.0-or-later
# The effect properties dialog and the three unknown-bytes dialogs.
target_sources(orvandel_editor PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CEffectPropertiesDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EffectMeaningLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EffectReading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CHeaderUnknownsDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAbilityUnknownsDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CEffectUnknownsDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ByteEditFit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ByteEditNames.cpp
)

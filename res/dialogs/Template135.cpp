// SPDX-License-Identifier: GPL-3.0-or-later
// Template 135: the Effect Properties dialog.
#include "names/EffectTables.h"
#include "framework/DialogTemplate.h"

namespace {
// Lays out a modal dialog for the fields of one effect, with fixed item lists for its three
// drop-down lists. The control rows hold the geometry, while the combo and spoken-name tables
// refer back to them by id.
constexpr unsigned kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | CBS_AUTOHSCROLL | ST_TABSTOP;
// For the boxes that take digits alone, such as time length, probability and dice.
constexpr unsigned kNumber = ST_BORDER | ST_TABSTOP | ES_NUMBER;
// Without ES_NUMBER the two parameter boxes and the file box accept characters other than digits.
constexpr unsigned kText = ST_BORDER | ST_TABSTOP;

// Ids 1 and 2 are the Win32 values of IDOK and IDCANCEL. A label need not stand right before its
// control in this table: "Saving throw:" is followed by "Save bonus:" and its box, and the list
// 1047 it describes comes later. Check the announced names after moving rows.
constexpr DlgControl kControls[] = {
    {1, CtlKind::PushButton, "OK", 51, 202, 50, 14, BS_DEFPUSHBUTTON | ST_TABSTOP},
    {2, CtlKind::PushButton, "Cancel", 103, 202, 50, 14, ST_TABSTOP},
    {-1, CtlKind::Label, "Type:", 7, 9, 19, 8, ST_GROUP},
    {1013, CtlKind::ComboBox, "", 52, 7, 198, 286, kCombo},
    {-1, CtlKind::Label, "Target:", 7, 27, 24, 8, ST_GROUP},
    {1014, CtlKind::ComboBox, "", 52, 25, 198, 221, kCombo},
    {-1, CtlKind::Label, "Parameter 1:", 7, 45, 41, 8, ST_GROUP},
    {1010, CtlKind::Edit, "", 52, 43, 198, 12, kText},
    {-1, CtlKind::Label, "Parameter 2:", 7, 63, 41, 8, ST_GROUP},
    {1011, CtlKind::Edit, "", 52, 61, 198, 12, kText},
    {-1, CtlKind::Label, "Time mode:", 7, 81, 38, 8, ST_GROUP},
    {1015, CtlKind::ComboBox, "", 52, 79, 198, 221, kCombo},
    {-1, CtlKind::Label, "Time length:", 7, 99, 40, 8, ST_GROUP},
    {1012, CtlKind::Edit, "", 52, 97, 42, 12, kNumber},
    {1009, CtlKind::UpDown, "", 87, 97, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Probability", 104, 99, 33, 8, ST_GROUP},
    {1016, CtlKind::Edit, "", 153, 97, 28, 12, kNumber},
    {1017, CtlKind::UpDown, "", 175, 94, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "File:", 7, 117, 14, 8, ST_GROUP},
    {1018, CtlKind::Edit, "", 52, 115, 198, 12, kText | ES_AUTOHSCROLL},
    {-1, CtlKind::Label, "Dice:", 8, 135, 18, 8, ST_GROUP},
    {1024, CtlKind::Edit, "", 52, 132, 27, 14, kNumber},
    {1025, CtlKind::UpDown, "", 68, 129, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "d", 80, 135, 8, 8, ST_GROUP},
    {1026, CtlKind::Edit, "", 88, 132, 27, 14, kNumber},
    {1028, CtlKind::UpDown, "", 111, 131, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Saving throw:", 7, 153, 44, 8, ST_GROUP},
    {-1, CtlKind::Label, "Save bonus:", 170, 153, 41, 8, ST_GROUP},
    {1022, CtlKind::Edit, "", 215, 151, 35, 12, kNumber},
    {1023, CtlKind::UpDown, "", 242, 150, 11, 14, UDS_STANDARD},
    {1047, CtlKind::ListView, "", 52, 153, 106, 43,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_EX_CLIENTEDGE |
         ST_TABSTOP},
    {-1, CtlKind::Label, "%", 183, 99, 8, 8, ST_GROUP},
    {1019, CtlKind::PushButton, "Unknown...", 155, 202, 50, 14, ST_TABSTOP},
};

// A list can lack a row for a stored value: a target of 0 has none, and the combo then shows no
// choice.
constexpr DlgComboItems kComboItems[] = {
    // The item lists live with the dialog's other tables, where tools read them too.
    {1013, kEffectTypeItems},
    {1014, kEffectTargetItems},
    {1015, kEffectTimeModeItems},
};
// The dice row reads "Dice: _ d _" on screen.
constexpr DlgSpokenName kSpokenNames[] = {
    {1024, "Dice count"},
    {1026, "Dice sides"},
};
} // namespace

// The spoken names matter for the second dice box, which has just a "d" beside it on screen.
extern const DialogTemplate kTemplate135 = {
    135, "Effect Properties", 257,       223,         "MS Sans Serif",
    8,   DS_MODALFRAME,       kControls, kComboItems, kSpokenNames,
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Template 132: the Restrictions page.
#include "framework/DialogTemplate.h"

namespace {
// Lays out a page with lists for the classes, alignments and races that can use an item, beside
// boxes for the minimum ability scores. Each score box is directly followed by its own up-down
// control. Boxes and lists start empty and are told apart by id, and the spoken names refer to the
// same ids where a visible label covers two controls.
constexpr unsigned kList = LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER |
                           ST_TABSTOP | WS_EX_CLIENTEDGE;
// Not digits-only: a minus sign can be typed.
constexpr unsigned kScore = ES_AUTOHSCROLL | ST_BORDER | ST_TABSTOP;

// Ids do not follow the layout: 1033, 1034 and 1035 are STR, INT and WIS, while 1036 is the second
// STR box and DEX is 1017. Score rows lie 22 units apart, with boxes at y 25, 47 and 69. The last
// row, 1038, belongs with the alignment list 1032 despite its place in the table: that list starts
// at x 54 and is 51 wide, so 1038 at x 105 touches its right edge.
constexpr DlgControl kControls[] = {
    {-1, CtlKind::GroupBox, "Usable by", 7, 7, 157, 234, ST_NONE},
    {-1, CtlKind::Label, "Class:", 16, 20, 20, 8, ST_NONE},
    {1031, CtlKind::ListView, "", 54, 20, 102, 65, kList},
    {-1, CtlKind::Label, "Alignment:", 16, 93, 34, 8, ST_NONE},
    {1032, CtlKind::ListView, "", 54, 94, 51, 65, kList},
    {-1, CtlKind::Label, "Race:", 16, 166, 20, 8, ST_NONE},
    {1030, CtlKind::ListView, "", 54, 166, 102, 65, kList},
    {-1, CtlKind::GroupBox, "Minimum ability score requirements", 171, 7, 157, 87, ST_NONE},
    {-1, CtlKind::Label, "STR:", 178, 28, 18, 8, ST_NONE},
    {1033, CtlKind::Edit, "", 196, 25, 25, 14, kScore},
    {1009, CtlKind::UpDown, "", 214, 22, 11, 14, UDS_STANDARD},
    {1036, CtlKind::Edit, "", 227, 25, 25, 14, kScore},
    {1012, CtlKind::UpDown, "", 245, 23, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "INT:", 178, 50, 15, 8, ST_NONE},
    {1034, CtlKind::Edit, "", 196, 47, 25, 14, kScore},
    {1014, CtlKind::UpDown, "", 214, 44, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "WIS:", 178, 72, 17, 8, ST_NONE},
    {1035, CtlKind::Edit, "", 196, 69, 25, 14, kScore},
    {1016, CtlKind::UpDown, "", 214, 66, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "DEX:", 270, 28, 18, 8, ST_NONE},
    {1017, CtlKind::Edit, "", 291, 25, 25, 14, kScore},
    {1018, CtlKind::UpDown, "", 309, 24, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "CON:", 270, 50, 18, 8, ST_NONE},
    {1019, CtlKind::Edit, "", 291, 47, 25, 14, kScore},
    {1020, CtlKind::UpDown, "", 309, 47, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "CHA:", 270, 72, 18, 8, ST_NONE},
    {1037, CtlKind::Edit, "", 291, 69, 25, 14, kScore},
    {1022, CtlKind::UpDown, "", 309, 68, 11, 14, UDS_STANDARD},
    {1038, CtlKind::ListView, "", 105, 94, 51, 65, kList},
};
// The "STR:" row has two boxes and "Alignment:" two lists side by side.
constexpr DlgSpokenName kSpokenNames[] = {
    {1033, "STR"},
    {1036, "STR bonus"},
    {1032, "Alignment law-chaos"},
    {1038, "Alignment good-evil"},
};
} // namespace

// A child form with a thin border.
extern const DialogTemplate kTemplate132 = {
    132, "", 335, 248, "MS Sans Serif", 8, DS_CHILD | DS_BORDER, kControls, {}, kSpokenNames,
};

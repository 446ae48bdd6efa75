// SPDX-License-Identifier: GPL-3.0-or-later
// Template 131: the Graphics page.
#include "framework/DialogTemplate.h"

namespace {
// Lays out a page with three editable icon file names, for the inventory, ground and description
// graphics, beside a single-choice list for the character graphic.
constexpr unsigned kName = ES_AUTOHSCROLL | ST_BORDER | ST_TABSTOP;

// The three left-hand groups are one block repeated every 44 units: frames at y 7, 51 and 95, edit
// boxes at 19, 63 and 107. Ids are unique only within a template; 1025 is a different box on the
// General page.
constexpr DlgControl kControls[] = {
    {-1, CtlKind::GroupBox, "Inventory graphic", 7, 7, 157, 36, ST_NONE},
    {1027, CtlKind::Edit, "", 54, 19, 89, 14, kName},
    {-1, CtlKind::Label, "Icon file:", 16, 22, 28, 8, ST_NONE},
    {-1, CtlKind::GroupBox, "Ground graphic", 7, 51, 157, 36, ST_NONE},
    {1025, CtlKind::Edit, "", 54, 63, 89, 14, kName},
    {-1, CtlKind::Label, "Icon file:", 16, 66, 28, 8, ST_NONE},
    {-1, CtlKind::GroupBox, "Description graphic", 7, 95, 157, 36, ST_NONE},
    {1029, CtlKind::Edit, "", 54, 107, 89, 14, kName},
    {-1, CtlKind::Label, "Icon file:", 16, 110, 28, 8, ST_NONE},
    {-1, CtlKind::GroupBox, "Character graphic", 171, 7, 157, 125, ST_NONE},
    {-1, CtlKind::Label, "Type:", 177, 20, 19, 8, ST_NONE},
    {1030, CtlKind::ListView, "", 218, 20, 102, 104,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER |
         ST_TABSTOP | WS_EX_CLIENTEDGE},
};
} // namespace

// A child form with a thin border.
extern const DialogTemplate kTemplate131 = {
    131, "", 335, 248, "MS Sans Serif", 8, DS_CHILD | DS_BORDER, kControls,
};

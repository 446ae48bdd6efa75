// SPDX-License-Identifier: GPL-3.0-or-later
// Template 133: the Statistics/Effects page.
#include "framework/DialogTemplate.h"

namespace {
// Lays out a child page of 335 by 248 dialog units. Each row gives an id, a kind, a caption, then
// x, y, width, height and style bits; the template at the end ties the rows to the page size and
// font. Controls with no id of their own carry -1, so code can look up just the numbered ones.
constexpr unsigned kNumberEdit = ST_BORDER | ST_TABSTOP | ES_NUMBER;
// LVS_SHOWSELALWAYS keeps the chosen effect marked while the focus is on New, Delete or
// Properties.
constexpr unsigned kEffectList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                 LVS_NOCOLUMNHEADER | WS_EX_CLIENTEDGE | ST_TABSTOP;

// An up-down lies over the right end of its box: 1038 spans 54 to 164, and 1009 starts at 153 and
// is 11 wide, so it also ends at 164. Move or widen the two together.
constexpr DlgControl kControls[] = {
    {-1, CtlKind::GroupBox, "When destroyed display this item", 171, 7, 157, 40, ST_NONE},
    {1041, CtlKind::Edit, "", 218, 22, 89, 14, ST_BORDER | ST_TABSTOP | ES_AUTOHSCROLL},
    {-1, CtlKind::Label, "Item file:", 180, 24, 27, 8, ST_GROUP},
    {-1, CtlKind::Label, "Price:", 7, 12, 19, 8, ST_GROUP},
    {1038, CtlKind::Edit, "", 54, 9, 110, 14, kNumberEdit},
    {1009, CtlKind::UpDown, "", 153, 7, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Max. quantity:", 7, 35, 45, 8, ST_GROUP},
    {1039, CtlKind::Edit, "", 54, 32, 110, 14, kNumberEdit},
    {1012, CtlKind::UpDown, "", 153, 31, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Lore to id:", 7, 58, 32, 8, ST_GROUP},
    {1013, CtlKind::Edit, "", 54, 55, 110, 14, kNumberEdit},
    {1014, CtlKind::UpDown, "", 153, 54, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Weight:", 7, 81, 26, 8, ST_GROUP},
    {1040, CtlKind::Edit, "", 54, 78, 110, 14, kNumberEdit},
    {1016, CtlKind::UpDown, "", 153, 76, 11, 14, UDS_STANDARD},
    {-1, CtlKind::GroupBox, "Effects when equipped by character", 7, 109, 157, 132, ST_NONE},
    {1028, CtlKind::ListView, "", 16, 122, 140, 97, kEffectList},
    {1017, CtlKind::PushButton, "New", 21, 221, 42, 14, ST_TABSTOP},
    {1018, CtlKind::PushButton, "Delete", 109, 221, 42, 14, ST_TABSTOP},
    {1019, CtlKind::PushButton, "Properties", 65, 221, 42, 14, ST_TABSTOP},
    {1011, CtlKind::PushButton, "Unknown...", 224, 70, 50, 14, ST_TABSTOP},
    {-1, CtlKind::GroupBox, "Unknown bytes in Item Header", 171, 54, 157, 40, ST_NONE},
};
} // namespace

// A const at namespace scope is private to its source file, so extern is needed for others to link
// to it.
extern const DialogTemplate kTemplate133 = {
    133, "", 335, 248, "MS Sans Serif", 8, DS_CHILD | DS_BORDER, kControls,
};

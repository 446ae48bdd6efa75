// SPDX-License-Identifier: GPL-3.0-or-later
// Template 130: the General page.
#include "framework/DialogTemplate.h"

namespace {
// Lays out a page with two matching groups, for an item's identified and unidentified name and
// description, above a list of attributes and a list of types. The boxes and lists start empty and
// are told apart by control id, which the spoken names also use, so an id changed in one table
// must be changed in the other.
constexpr unsigned kList = LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER |
                           ST_TABSTOP | WS_EX_CLIENTEDGE;
// Read-only boxes stay tab stops, so their text can still be reached and copied from the keyboard.
constexpr unsigned kReadOnlyLine = ES_READONLY | ES_AUTOHSCROLL | ST_BORDER | ST_TABSTOP;
constexpr unsigned kReadOnlyText =
    ES_MULTILINE | ES_READONLY | ES_WANTRETURN | WS_VSCROLL | ST_BORDER | ST_TABSTOP;
// ES_NUMBER takes digits only, so a minus sign cannot be typed here.
constexpr unsigned kNumber = ES_NUMBER | ST_BORDER | ST_TABSTOP;

// The right half repeats the left 164 units further on: the number boxes at x 54 return at 218,
// the up-down controls at 87 return at 251. Move both halves together to keep them aligned. Each
// up-down control directly follows its number box.
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "Attributes:", 7, 120, 32, 8, ST_NONE},
    {1005, CtlKind::ListView, "", 54, 120, 110, 121, kList},
    {-1, CtlKind::Label, "Name:", 13, 20, 22, 8, ST_NONE},
    {1007, CtlKind::Edit, "", 13, 34, 143, 14, kReadOnlyLine},
    {-1, CtlKind::Label, "Description:", 14, 58, 38, 8, ST_NONE},
    {1008, CtlKind::Edit, "", 14, 71, 142, 33, kReadOnlyText},
    {-1, CtlKind::GroupBox, "Indentified", 7, 7, 157, 105, ST_NONE},
    {1006, CtlKind::Edit, "", 54, 55, 49, 14, kNumber},
    {1009, CtlKind::UpDown, "", 87, 52, 11, 14, UDS_STANDARD},
    {1010, CtlKind::Edit, "", 54, 17, 49, 14, kNumber},
    {1011, CtlKind::UpDown, "", 87, 15, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Name:", 177, 20, 22, 8, ST_NONE},
    {1025, CtlKind::Edit, "", 177, 34, 143, 14, kReadOnlyLine},
    {-1, CtlKind::Label, "Description:", 178, 58, 38, 8, ST_NONE},
    {1019, CtlKind::Edit, "", 178, 71, 142, 33, kReadOnlyText},
    {-1, CtlKind::GroupBox, "Unidentified", 171, 7, 157, 105, ST_NONE},
    {1020, CtlKind::Edit, "", 218, 55, 49, 14, kNumber},
    {1021, CtlKind::UpDown, "", 251, 52, 11, 14, UDS_STANDARD},
    {1024, CtlKind::Edit, "", 218, 17, 49, 14, kNumber},
    {1023, CtlKind::UpDown, "", 251, 15, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Type:", 171, 120, 19, 8, ST_NONE},
    {1026, CtlKind::ListView, "", 218, 120, 110, 121, kList | LVS_SHOWSELALWAYS},
};
// Both groups read "Name:" and "Description:" over a number and its text: a listener hears
// which group, which field, and whether the box holds the number or the text.
constexpr DlgSpokenName kSpokenNames[] = {
    {1010, "Identified name number"},          {1007, "Identified name text"},
    {1006, "Identified description number"},   {1008, "Identified description text"},
    {1024, "Unidentified name number"},        {1025, "Unidentified name text"},
    {1020, "Unidentified description number"}, {1019, "Unidentified description text"},
};
} // namespace

// A child form without caption or border.
extern const DialogTemplate kTemplate130 = {
    130, "", 335, 248, "MS Sans Serif", 8, DS_CHILD, kControls, {}, kSpokenNames,
};

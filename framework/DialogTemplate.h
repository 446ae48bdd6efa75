// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

// The kinds of control a dialog template can hold.
enum class CtlKind {
    Label, // static text
    GroupBox,
    Edit,
    UpDown,
    ListView,
    ComboBox, // drop-down list: no typing
    PushButton,
    CheckBox, // automatic check box
    Icon,
    Frame, // sunken rule or frame
};

// The styles that change a control's behaviour.
enum CtlStyle : unsigned {
    ST_NONE = 0,
    ST_TABSTOP = 1u << 0,
    ST_GROUP = 1u << 1,
    ST_BORDER = 1u << 2,
    ST_DISABLED = 1u << 3,
    // edits
    ES_NUMBER = 1u << 4,
    ES_READONLY = 1u << 5,
    ES_MULTILINE = 1u << 6,
    ES_AUTOHSCROLL = 1u << 7,
    ES_WANTRETURN = 1u << 8,
    WS_VSCROLL = 1u << 9,
    // labels
    SS_RIGHT = 1u << 10,
    SS_CENTER = 1u << 11,
    // list views
    LVS_REPORT = 1u << 12,
    LVS_SINGLESEL = 1u << 13,
    LVS_SHOWSELALWAYS = 1u << 14,
    LVS_NOCOLUMNHEADER = 1u << 15,
    LVS_NOSORTHEADER = 1u << 16,
    WS_EX_CLIENTEDGE = 1u << 17,
    // buttons
    BS_DEFPUSHBUTTON = 1u << 18,
    // up-down controls
    UDS_WRAP = 1u << 19,
    UDS_SETBUDDYINT = 1u << 20,
    UDS_ALIGNRIGHT = 1u << 21,
    UDS_AUTOBUDDY = 1u << 22,
    UDS_ARROWKEYS = 1u << 23,
    UDS_NOTHOUSANDS = 1u << 24,
    // combo boxes
    CBS_DROPDOWNLIST = 1u << 25,
    CBS_AUTOHSCROLL = 1u << 26,
    CBS_SORT = 1u << 27,
};

inline constexpr unsigned UDS_STANDARD =
    UDS_WRAP | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

// One control: id (-1 for labels and frames), kind, text, rectangle in dialog units, styles.
struct DlgControl {
    int id;
    CtlKind kind;
    const char* text;
    int x, y, cx, cy;
    unsigned style;
};

// Joins runs of controls into one template-ordered array, so templates that share a frame of
// controls state it once.
template <std::size_t... N>
constexpr std::array<DlgControl, (N + ...)> JoinControls(const std::array<DlgControl, N>&... runs)
{
    std::array<DlgControl, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(runs.begin(), runs.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N),
     ...);
    return all;
}

// The item list a template gives a combo box.
struct DlgComboItems {
    int id;
    std::span<const char* const> items;
};

// The name a screen reader announces for control id, where the text beside it ("d", "+", a
// label shared by two boxes) would not tell a listener which box it is.
struct DlgSpokenName {
    int id;
    const char* name;
};

// Frame styles of the template itself.
enum DlgStyle : unsigned {
    DS_CHILD = 1u << 0,      // a form inside another window
    DS_BORDER = 1u << 1,     // thin border
    DS_MODALFRAME = 1u << 2, // popup dialog with caption and system menu
};

// A dialog or form template: controls in template order, which is also the tab order.
struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;
    const char* fontName;
    int pointSize;
    unsigned style;
    std::span<const DlgControl> controls;
    std::span<const DlgComboItems> comboItems = {};
    std::span<const DlgSpokenName> spokenNames = {};
};

// Templates are registered once (by the application or a test) and found by id.
void AfxRegisterDialogTemplate(const DialogTemplate& tmpl);
const DialogTemplate* AfxFindDialogTemplate(int id);

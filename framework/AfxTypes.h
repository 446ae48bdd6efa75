// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numeric vocabulary the pages and dialogs use: results, notification codes, styles.

using LRESULT = long;
using LPARAM = long;
using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

class CWnd;

// Dialog results and message-box answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Message-box styles.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONQUESTION = 0x20,
    MB_ICONINFORMATION = 0x40,
};

// Control notifications (command-style and WM_NOTIFY-style).
enum : int {
    BN_CLICKED = 0,
    EN_CHANGE = 0x0300,
    CBN_SELENDOK = 9,
    NM_CLICK = -2,
    NM_DBLCLK = -3,
    LVN_ITEMCHANGED = -101,
    TCN_SELCHANGE = -551,
};

// The header of every WM_NOTIFY-style notification.
struct NMHDR {
    CWnd* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};

// List-view item states and the notification that carries their change.
enum : unsigned {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
    LVIS_STATEIMAGEMASK = 0xF000,
    LVIF_STATE = 0x0008,
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    unsigned uNewState = 0;
    unsigned uOldState = 0;
    unsigned uChanged = 0;
};

// List-view extended styles, column format and sizing, search flags.
enum : unsigned {
    LVS_EX_CHECKBOXES = 0x0004,
    LVS_EX_FULLROWSELECT = 0x0020,
};
enum : int { LVCFMT_LEFT = 0, LVSCW_AUTOSIZE = -1, LVNI_ALL = 0, LVNI_SELECTED = 0x0002 };
enum : int { CB_ERR = -1 };
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };
enum : int { SW_HIDE = 0, SW_SHOW = 5 };

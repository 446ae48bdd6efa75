// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCmdTarget.h"

class CWnd;

// What every control widget knows of its place: the window that built it and its id.
struct ControlSite {
    CWnd* owner = nullptr;
    int id = -1;

    // Sends a notification of this control to its window's message map.
    void Notify(MsgKind kind, int code, void* arg = nullptr) const;
};

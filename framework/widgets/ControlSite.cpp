// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/ControlSite.h"

#include "framework/CWnd.h"

void ControlSite::Notify(MsgKind kind, int code, void* arg) const
{
    if (owner != nullptr)
        owner->SendChildNotify(kind, id, code, arg);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The frame that the three unknown-bytes templates share: the column headings, the sunken rules
// of the table, and OK and Cancel. Each template places these runs in its own order.
#include "framework/DialogTemplate.h"

#include <array>

namespace unknowns {

inline constexpr unsigned kByteEdit = ST_BORDER | ST_TABSTOP | ES_NUMBER;

inline constexpr std::array<DlgControl, 2> kButtons = {{
    {1, CtlKind::PushButton, "OK", 43, 156, 50, 14, BS_DEFPUSHBUTTON | ST_TABSTOP},
    {2, CtlKind::PushButton, "Cancel", 99, 156, 50, 14, ST_TABSTOP},
}};

inline constexpr std::array<DlgControl, 3> kHeadings = {{
    {-1, CtlKind::Label, "Offset", 15, 7, 20, 8, ST_GROUP},
    {-1, CtlKind::Label, "Length", 51, 7, 23, 8, ST_GROUP},
    {-1, CtlKind::Label, "Values (in decimal)", 91, 7, 60, 8, ST_GROUP},
}};

inline constexpr std::array<DlgControl, 6> kRules = {{
    {-1, CtlKind::Frame, "", 7, 17, 177, 1, ST_NONE},
    {-1, CtlKind::Frame, "", 7, 149, 177, 1, ST_NONE},
    {-1, CtlKind::Frame, "", 7, 17, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 41, 17, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 85, 18, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 183, 18, 1, 132, ST_NONE},
}};

} // namespace unknowns

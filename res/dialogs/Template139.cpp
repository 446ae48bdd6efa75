// SPDX-License-Identifier: GPL-3.0-or-later
// Template 139: the ability unknowns dialog.
#include "framework/DialogTemplate.h"
#include "res/dialogs/UnknownsFrame.h"

#include <array>

namespace {
// Lays out a dialog of 20 byte boxes in the shared frame, with boxes and line labels kept in
// separate arrays that meet only by position. The ids do not run in step with the offsets: after
// 1055 for 27h come 1019 and 1020 for 28h and 29h, then 1056 for 2Ch.
constexpr std::array<DlgControl, 20> kEdits = {{
    {1050, CtlKind::Edit, "", 90, 24, 13, 14, unknowns::kByteEdit},
    {1051, CtlKind::Edit, "", 105, 24, 13, 14, unknowns::kByteEdit},
    {1052, CtlKind::Edit, "", 90, 42, 13, 14, unknowns::kByteEdit},
    {1053, CtlKind::Edit, "", 105, 42, 13, 14, unknowns::kByteEdit},
    {1054, CtlKind::Edit, "", 120, 42, 13, 14, unknowns::kByteEdit},
    {1055, CtlKind::Edit, "", 135, 42, 13, 14, unknowns::kByteEdit},
    {1019, CtlKind::Edit, "", 150, 42, 13, 14, unknowns::kByteEdit},
    {1020, CtlKind::Edit, "", 165, 42, 13, 14, unknowns::kByteEdit},
    {1056, CtlKind::Edit, "", 90, 61, 13, 14, unknowns::kByteEdit},
    {1057, CtlKind::Edit, "", 105, 61, 13, 14, unknowns::kByteEdit},
    {1058, CtlKind::Edit, "", 120, 61, 13, 14, unknowns::kByteEdit},
    {1059, CtlKind::Edit, "", 135, 61, 13, 14, unknowns::kByteEdit},
    {1060, CtlKind::Edit, "", 150, 61, 13, 14, unknowns::kByteEdit},
    {1061, CtlKind::Edit, "", 165, 61, 13, 14, unknowns::kByteEdit},
    {1062, CtlKind::Edit, "", 90, 80, 13, 14, unknowns::kByteEdit},
    {1063, CtlKind::Edit, "", 105, 80, 13, 14, unknowns::kByteEdit},
    {1064, CtlKind::Edit, "", 120, 80, 13, 14, unknowns::kByteEdit},
    {1065, CtlKind::Edit, "", 135, 80, 13, 14, unknowns::kByteEdit},
    {1066, CtlKind::Edit, "", 150, 80, 13, 14, unknowns::kByteEdit},
    {1067, CtlKind::Edit, "", 165, 80, 13, 14, unknowns::kByteEdit},
}};

// Three label pairs serve four lines of boxes. The last pair, 2Ch with length Ch, covers twelve
// bytes: 1056 to 1061 hold 2Ch to 31h, and 1062 to 1067 on the line below hold 32h to 37h.
constexpr std::array<DlgControl, 6> kRowLabels = {{
    {-1, CtlKind::Label, "2h", 14, 27, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "2h", 49, 27, 29, 8, SS_RIGHT},
    {-1, CtlKind::Label, "24h", 14, 45, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "6h", 49, 45, 29, 8, SS_RIGHT},
    {-1, CtlKind::Label, "2Ch", 14, 63, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "Ch", 49, 63, 29, 8, SS_RIGHT},
}};

// The edits come before the buttons here, unlike in templates 138 and 140. Win32 takes the tab
// order from the template order, so moving a run can change how the keyboard steps through the
// dialog.
constexpr auto kControls =
    JoinControls(unknowns::kHeadings, kEdits, unknowns::kButtons, unknowns::kRules, kRowLabels);
} // namespace

extern const DialogTemplate kTemplate139 = {
    139,
    "Item Extended Header (Ability) Unknowns",
    191,
    177,
    "MS Sans Serif",
    8,
    DS_MODALFRAME,
    kControls,
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Template 140: the effect unknowns dialog.
#include "framework/DialogTemplate.h"
#include "res/dialogs/UnknownsFrame.h"

#include <array>

namespace {
// Lays out a dialog of six byte boxes in the shared frame, each line's labels standing before its
// boxes. Ids 1062 to 1065 cover the four bytes from 2Ch to 2Fh.
constexpr std::array<DlgControl, 12> kRows = {{
    {-1, CtlKind::Label, "3h", 14, 27, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "1h", 49, 27, 29, 8, SS_RIGHT},
    {1058, CtlKind::Edit, "", 90, 24, 13, 14, unknowns::kByteEdit},
    {-1, CtlKind::Label, "Dh", 14, 45, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "1h", 49, 45, 29, 8, SS_RIGHT},
    {1059, CtlKind::Edit, "", 90, 42, 13, 14, unknowns::kByteEdit},
    {-1, CtlKind::Label, "2Ch", 14, 63, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "4h", 49, 63, 29, 8, SS_RIGHT},
    {1062, CtlKind::Edit, "", 90, 60, 13, 14, unknowns::kByteEdit},
    {1063, CtlKind::Edit, "", 105, 60, 13, 14, unknowns::kByteEdit},
    {1064, CtlKind::Edit, "", 120, 60, 13, 14, unknowns::kByteEdit},
    {1065, CtlKind::Edit, "", 135, 60, 13, 14, unknowns::kByteEdit},
}};

constexpr auto kControls =
    JoinControls(unknowns::kButtons, unknowns::kHeadings, unknowns::kRules, kRows);
} // namespace

// Template 139 uses these box ids too, for other bytes: 1058 is offset 3h here and 2Eh there. An
// id has meaning only together with its dialog.
extern const DialogTemplate kTemplate140 = {
    140, "Item Feature (Effect) Unknowns", 191, 177, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};

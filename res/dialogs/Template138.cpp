// SPDX-License-Identifier: GPL-3.0-or-later
// Template 138: the header unknowns dialog.
#include "framework/DialogTemplate.h"
#include "res/dialogs/UnknownsFrame.h"

#include <array>

namespace {
// Lays out a dialog of byte boxes in a table of offset, length and values, inside the frame shared
// with two sibling templates. Each line has one box per byte: offset 19h with length 3h gives 1010
// to 1012 for 19h, 1Ah and 1Bh. The array size must follow the rows, since a larger one leaves
// blank entries at the end and a smaller one does not compile.
constexpr std::array<DlgControl, 15> kRows = {{
    {-1, CtlKind::Label, "19h", 14, 27, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "3h", 49, 27, 29, 8, SS_RIGHT},
    {1010, CtlKind::Edit, "", 90, 24, 13, 14, unknowns::kByteEdit},
    {1011, CtlKind::Edit, "", 106, 24, 13, 14, unknowns::kByteEdit},
    {1012, CtlKind::Edit, "", 122, 24, 13, 14, unknowns::kByteEdit},
    {-1, CtlKind::Label, "60h", 14, 45, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "4h", 49, 45, 29, 8, SS_RIGHT},
    {1013, CtlKind::Edit, "", 90, 42, 13, 14, unknowns::kByteEdit},
    {1014, CtlKind::Edit, "", 106, 42, 13, 14, unknowns::kByteEdit},
    {1015, CtlKind::Edit, "", 122, 42, 13, 14, unknowns::kByteEdit},
    {1016, CtlKind::Edit, "", 138, 42, 13, 14, unknowns::kByteEdit},
    {-1, CtlKind::Label, "6Eh", 14, 63, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "2h", 49, 63, 29, 8, SS_RIGHT},
    {1017, CtlKind::Edit, "", 90, 60, 13, 14, unknowns::kByteEdit},
    {1018, CtlKind::Edit, "", 106, 60, 13, 14, unknowns::kByteEdit},
}};

// Joins 2 buttons, 3 headings, 6 rules and 15 rows into one table of 26.
constexpr auto kControls =
    JoinControls(unknowns::kButtons, unknowns::kHeadings, unknowns::kRules, kRows);
} // namespace

extern const DialogTemplate kTemplate138 = {
    138, "Item Header Unknowns", 191, 177, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ItemCheck.h"
#include "names/EffectFamily.h"

#include <vector>

class COrvandelDoc;

// Finds the effects of an item whose type the chosen game family's engine does not know, for
// check.
class EffectTypeCheck {
public:
    // One finding per such effect, at the file offset of its type field: the effects in the
    // order the reader takes them (equipped, then each ability's), from the header's offset.
    static std::vector<CheckFinding> Inspect(COrvandelDoc& doc, EffectFamily family);
};

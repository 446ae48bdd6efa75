// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "names/EffectFamily.h"

class GameFolder;

// Decides which game family a game folder holds, so that effects are read by that family's
// tables: a string table under lang/ is an Enhanced Edition; otherwise the index decides (a
// wizard spell of level 6 or higher is Baldur's Gate II, else Baldur's Gate).
class GameFamily {
public:
    static EffectFamily Of(const GameFolder& game);
    // Without a game folder: the Enhanced Editions.
    static EffectFamily Of(const GameFolder* game)
    {
        return game ? Of(*game) : kDefaultEffectFamily;
    }
};

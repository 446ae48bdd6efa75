// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/ItemSheetExtras.h"

// The printed sheet's texts and pictures, from the same game and item folders as the pages'.
class GameSheetExtras : public ItemSheetExtras {
public:
    static const GameSheetExtras& Instance();

    std::optional<std::string> Text(std::int32_t strref) const override;
    QImage Icon(std::string_view resource) const override;
};

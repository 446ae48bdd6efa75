// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the printed sheet can show beyond the item's own bytes when game data is at hand: the
// texts of string references and the pictures of icon resources. Without one the sheet shows
// numbers and resource names only.
class ItemSheetExtras {
public:
    virtual ~ItemSheetExtras() = default;

    // The game's text for a string reference (UTF-8), or nothing when it has none.
    virtual std::optional<std::string> Text(std::int32_t strref) const = 0;
    // The picture of an icon resource (as named in the item, e.g. "ISW1H01"), or a null image.
    virtual QImage Icon(std::string_view resource) const = 0;
};

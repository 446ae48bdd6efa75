// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "item/ItemFields.h"
#include "names/RestrictionsTables.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Which of the three records a field table describes.
enum class RecordKind : std::uint8_t { Header, Ability, Effect };

// Names a field's stored value the way the editor's pages and dialogs show it (item type,
// attribute and usability rows, animation, attack type, target, ammunition, projectile, effect
// type, time mode, saving throws), read from the pages' own constant tables; shared by
// orvandel-cli and the printed sheet.
class ItemNames {
public:
    // The name of the value of field in record, or an empty string when no page names it.
    static std::string Describe(RecordKind kind, const ItemField& field,
                                const std::uint8_t* record);
    // The same for the field called fieldName in kind's table; empty when there is none.
    static std::string Describe(RecordKind kind, std::string_view fieldName,
                                const std::uint8_t* record);

    // The field table of kind's record.
    static std::span<const ItemField> Fields(RecordKind kind);

    // The texts of the rows a usability list checks for unusableBy (a clear bit: the group may
    // use the item), joined by ", "; "(none)" when no row is checked.
    static std::string UsableRows(std::span<const UsabilityRow> rows, std::uint32_t unusableBy);

    // A table text without the blanks some texts end with.
    static std::string Trimmed(std::string_view text);
};

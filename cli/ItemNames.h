#pragma once

#include "item/ItemFields.h"

#include <cstdint>
#include <string>

// Which of the three records a field table describes.
enum class RecordKind : std::uint8_t { Header, Ability, Effect };

// Names a field's stored value the way the editor's pages and dialogs show it (item type,
// attribute and usability rows, animation, attack type, target, ammunition, projectile, effect
// type, time mode, saving throws), read from the pages' own constant tables.
class ItemNames {
public:
    // The name of the value of field in record, or an empty string when no page names it.
    static std::string Describe(RecordKind kind, const ItemField& field,
                                const std::uint8_t* record);
};

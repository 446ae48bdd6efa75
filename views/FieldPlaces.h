// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "names/ItemNames.h"

#include <cstddef>
#include <string>

// Where the user edits each byte of a header or an ability, for the undo history: the field's
// name as a step names it ("Price", "Attack Type") and the tab of the page that shows it.
class FieldPlaces {
public:
    // The name of the field that holds byte offset of a record of kind; "Header", "Ability" or
    // "Effect" for bytes no page field edits.
    static std::string Caption(RecordKind kind, std::size_t offset);
    // The tab (0 to 3) whose page edits header byte offset; -1 for bytes no page edits.
    static int HeaderTab(std::size_t offset);
};

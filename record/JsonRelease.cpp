// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/JsonRelease.h"

void ReleaseJson(nlohmann::ordered_json& value) noexcept
{
    // Nesting is bounded wherever documents come from (the parser refuses deep ones), so the
    // recursion is too.
    if (auto* array = value.get_ptr<nlohmann::ordered_json::array_t*>()) {
        for (nlohmann::ordered_json& element : *array)
            ReleaseJson(element);
        array->clear();
    } else if (auto* object = value.get_ptr<nlohmann::ordered_json::object_t*>()) {
        for (auto& member : *object)
            ReleaseJson(member.second);
        object->clear();
    }
}

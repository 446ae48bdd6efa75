// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

// The JSON library's destructor moves the members of a non-empty array or object into a vector it
// allocates, so a large document freed while memory is exhausted (the very moment an exception
// unwinds it) would end the program. Emptied from its leaves up, a document holds nothing that
// needs that vector, and freeing it allocates nothing.
void ReleaseJson(nlohmann::ordered_json& value) noexcept;

// Releases the document it guards when it goes, also while an exception unwinds, unless told
// the document lives on.
class JsonReleaser {
public:
    explicit JsonReleaser(nlohmann::ordered_json& value) : m_value(&value) {}
    ~JsonReleaser()
    {
        if (m_value != nullptr)
            ReleaseJson(*m_value);
    }
    JsonReleaser(const JsonReleaser&) = delete;
    JsonReleaser& operator=(const JsonReleaser&) = delete;
    void Keep() { m_value = nullptr; }

private:
    nlohmann::ordered_json* m_value;
};

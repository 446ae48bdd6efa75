// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/ItemDump.h"

#include <ostream>

// Writes a JSON array one element at a time, laid out as dump(2) lays out the whole array, so
// that a long list never has to sit in memory as one document.
class JsonArrayStream {
public:
    explicit JsonArrayStream(std::ostream& out) : m_out(out) {}

    void Add(const ItemDump::Json& element);
    // Closes the array and ends the line: "[]" when nothing was added.
    void Finish();

private:
    std::ostream& m_out;
    bool m_any = false;
};

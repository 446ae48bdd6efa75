// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Tells whether the process can still get a given amount of memory, so that work the toolkit
// does without checking its own allocations (laying out a list of many rows, say) is refused
// with std::bad_alloc before it starts instead of crashing partway.
class MemoryHeadroom {
public:
    // What the toolkit may need beyond any one piece of work: a message box, a repaint.
    static constexpr std::size_t kToolkitMargin = std::size_t{16} << 20;

    // Whether bytes more of address space can be had now.
    static bool Available(std::size_t bytes);
    // Throws std::bad_alloc unless bytes plus kToolkitMargin can be had now.
    static void Require(std::size_t bytes);
};

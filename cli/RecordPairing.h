// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Pairs the records of an old and a new list by what they hold, for diff: equal records first
// (in order where a content repeats), then the most similar ones of the same type; and orders
// the outcome as steps to report: removed, added, and paired records, a pair out of the order
// of the others marked as moved.
class RecordPairing {
public:
    // What a list offers for its record i: its whole content, and its type (attack type or
    // effect type) that a pair shares.
    struct Side {
        std::size_t count = 0;
        std::function<std::string(std::size_t)> key;
        std::function<int(std::size_t)> type;
    };
    // How alike old record i and new record j of the same type are: higher is more alike.
    using Similarity = std::function<int(std::size_t, std::size_t)>;

    struct Step {
        enum class Kind { Removed, Added, Paired };
        Kind kind;
        std::size_t oldIndex = 0; // Removed, Paired
        std::size_t newIndex = 0; // Added, Paired
        bool moved = false;       // Paired out of the order of the other pairs
    };

    // Groups of the same type larger than this many candidate pairs are paired in order
    // instead of by similarity, so that huge lists stay fast.
    static constexpr std::size_t kMostCandidates = 1 << 18;

    // The steps in the order of the new list, each removed record before the new records that
    // follow the pair before it.
    static std::vector<Step> Pair(const Side& oldList, const Side& newList,
                                  const Similarity& similarity);
};

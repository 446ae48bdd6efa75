// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RecordPairing.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {
// Marks a record without a partner, and in InOrder the start of a run.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The pairs (by old index) that form the longest run whose new indexes rise: those stay in
// order, every other pair has moved.
std::vector<bool> InOrder(const std::vector<std::size_t>& partnerOfOld)
{
    std::vector<std::size_t> olds;
    for (std::size_t i = 0; i < partnerOfOld.size(); ++i)
        if (partnerOfOld[i] != kNone)
            olds.push_back(i);
    // Patience sorting: tails[k] is the position in olds ending the best run of length k + 1.
    std::vector<std::size_t> tails;
    // before[p] is the position that precedes p in the best run ending at p, which lets the run be
    // read back from its end.
    std::vector<std::size_t> before(olds.size(), kNone);
    for (std::size_t p = 0; p < olds.size(); ++p) {
        const std::size_t value = partnerOfOld[olds[p]];
        // The new indexes at tails rise, so a binary search finds the first one not below value.
        // Replacing it with a smaller end keeps the run's length and leaves more room to extend
        // it. For partners {2, 0, 1}, tails becomes [0], [1], then [1, 2]: old records 1 and 2
        // stay in order and 0 has moved.
        const auto at = std::lower_bound(tails.begin(), tails.end(), value,
                                         [&](std::size_t q, std::size_t v) {
                                             return partnerOfOld[olds[q]] < v;
                                         });
        if (at != tails.begin())
            before[p] = *(at - 1);
        if (at == tails.end())
            tails.push_back(p);
        else
            *at = p;
    }
    std::vector<bool> inOrder(partnerOfOld.size(), false);
    for (std::size_t p = tails.empty() ? kNone : tails.back(); p != kNone; p = before[p])
        inOrder[olds[p]] = true;
    return inOrder;
}
} // namespace

std::vector<RecordPairing::Step> RecordPairing::Pair(const Side& oldList, const Side& newList,
                                                     const Similarity& similarity)
{
    // The two tables mirror each other: every pairing must set both, since the later steps look up
    // free records from either side.
    std::vector<std::size_t> ofOld(oldList.count, kNone);
    std::vector<std::size_t> ofNew(newList.count, kNone);

    // Equal records, in order where one content occurs more than once.
    std::unordered_map<std::string, std::deque<std::size_t>> byKey;
    // Each queue holds its new indexes in rising order, so the first old duplicate takes the first
    // new one.
    for (std::size_t j = 0; j < newList.count; ++j)
        byKey[newList.key(j)].push_back(j);
    for (std::size_t i = 0; i < oldList.count; ++i) {
        auto it = byKey.find(oldList.key(i));
        if (it == byKey.end() || it->second.empty())
            continue;
        ofOld[i] = it->second.front();
        ofNew[it->second.front()] = i;
        it->second.pop_front();
    }
    byKey.clear();

    // The rest of each type: the most similar pairs first, nearer positions before farther.
    std::map<int, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> byType;
    for (std::size_t i = 0; i < oldList.count; ++i)
        if (ofOld[i] == kNone)
            byType[oldList.type(i)].first.push_back(i);
    for (std::size_t j = 0; j < newList.count; ++j)
        if (ofNew[j] == kNone)
            byType[newList.type(j)].second.push_back(j);
    for (auto& [type, lists] : byType) {
        const auto& [olds, news] = lists;
        // A type found on one side only stays unpaired and ends as Removed or Added.
        if (olds.empty() || news.empty())
            continue;
        // 512 by 512 records is exactly the limit and is still compared; 600 by 500 is paired by
        // position, and the 100 left over stay unpaired.
        if (olds.size() * news.size() > kMostCandidates) {
            for (std::size_t k = 0; k < std::min(olds.size(), news.size()); ++k) {
                ofOld[olds[k]] = news[k];
                ofNew[news[k]] = olds[k];
            }
            continue;
        }
        std::vector<std::tuple<int, std::size_t, std::size_t, std::size_t>> candidates;
        candidates.reserve(olds.size() * news.size());
        // The similarity is negated so that an ascending sort puts the most alike first; ties go
        // to the smaller distance, then to the lower indexes, which makes the result repeatable.
        for (std::size_t i : olds)
            for (std::size_t j : news)
                candidates.emplace_back(-similarity(i, j), i > j ? i - j : j - i, i, j);
        std::sort(candidates.begin(), candidates.end());
        // Greedy choice: a candidate counts only while both of its records are still free.
        for (const auto& [score, distance, i, j] : candidates) {
            if (ofOld[i] != kNone || ofNew[j] != kNone)
                continue;
            ofOld[i] = j;
            ofNew[j] = i;
        }
    }

    // Walk both lists between the pairs that stay in order.
    const std::vector<bool> inOrder = InOrder(ofOld);
    std::vector<Step> steps;
    std::size_t nextOld = 0;
    std::size_t nextNew = 0;
    // Reports what lies before the given ends. A paired old record in the gap is skipped here
    // because it is reported as moved at its new position.
    auto upTo = [&](std::size_t oldEnd, std::size_t newEnd) {
        for (; nextOld < oldEnd; ++nextOld)
            if (ofOld[nextOld] == kNone)
                steps.push_back({Step::Kind::Removed, nextOld, 0, false});
        for (; nextNew < newEnd; ++nextNew) {
            if (ofNew[nextNew] == kNone)
                steps.push_back({Step::Kind::Added, 0, nextNew, false});
            else
                steps.push_back({Step::Kind::Paired, ofNew[nextNew], nextNew, true});
        }
    };
    // In-order pairs rise in both lists, so neither cursor steps back. With partners {2, 0, 1} the
    // steps are the pairs 1-0 and 2-1, then 0-2 as moved from the last call of upTo.
    for (std::size_t i = 0; i < oldList.count; ++i) {
        if (!inOrder[i])
            continue;
        upTo(i, ofOld[i]);
        steps.push_back({Step::Kind::Paired, i, ofOld[i], false});
        nextOld = i + 1;
        nextNew = ofOld[i] + 1;
    }
    upTo(oldList.count, newList.count);
    return steps;
}

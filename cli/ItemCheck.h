// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/FindingSeverity.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One thing about a file that the editor's writer would change, or that does not match the
// file's own counts.
struct CheckFinding {
    enum class Kind : std::uint8_t {
        Signature,         // not "ITM " (the writer keeps it)
        Version,           // not "V1  " (the writer keeps it)
        AbilityOffset,     // not 114
        EffectOffset,      // not 114 + 56 x abilityCount
        FirstEffectIndex,  // not the running effect index
        Truncated,         // shorter than its counts need
        TrailingBytes,     // bytes after the last record
        Unrepresentable,   // counts an item file cannot index
        TooLarge,          // longer than any item's counts can reach (found by the file reader)
        OtherOrder,        // records where the header says, in another order than the writer's
        Gap,               // bytes between records that belong to no record
        UnknownEffectType, // an effect type the chosen game family does not know
    };
    Kind kind;
    std::string record;   // "header", "abilities[1]", "abilities[1].effects[0]", ...
    std::string field;    // the field, or empty when the finding is about the record or the file
    std::uint64_t offset; // file offset of the field, or where the file ends or goes on too long
    std::optional<std::int64_t> found;
    std::optional<std::int64_t> expected;
    std::string message; // one sentence, without the file name
    // For offsets and first effect indexes: the game reads by this field, so that a wrong value
    // sends it to other bytes than the records the file means.
    bool gameReads = false;
};

// Inspects the bytes of an item file exactly as the reader takes them (in sequence with the
// counts as read, or where a consistent header places the records) and lists what does not
// match the layout the writer produces.
class ItemCheck {
public:
    static std::vector<CheckFinding> Inspect(const std::uint8_t* data, std::size_t size);
    static std::vector<CheckFinding> Inspect(const std::vector<std::uint8_t>& bytes)
    {
        return Inspect(bytes.data(), bytes.size());
    }

    // A short code for the kind, as JSON output names it ("abilityOffset", "truncated", ...).
    static const char* KindName(CheckFinding::Kind kind);
    // How much the finding matters: the one place where each kind gets its severity.
    static FindingSeverity SeverityOf(const CheckFinding& finding);
    // True for findings that a rewrite cannot fix without inventing or losing records.
    static bool BlocksRewrite(const CheckFinding& finding);
    // True for findings that the writer changes when it saves (offsets, indexes, trailing
    // bytes); signature and version are kept as they are.
    static bool WriterChanges(const CheckFinding& finding);
    // What a rewrite does about a finding the writer changes, for normalize's report.
    static std::string RewriteNote(const CheckFinding& finding);
};

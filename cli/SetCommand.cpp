// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SetCommand.h"

#include "cli/CliCommands.h"
#include "cli/CliIo.h"
#include "cli/CliParser.h"
#include "cli/ItemCheck.h"
#include "cli/ItemDiff.h"
#include "cli/ItemFileReader.h"
#include "cli/LinePrefixBuffer.h"
#include "cli/ScopedErrorReporter.h"
#include "record/ItemCondition.h"
#include "record/ItemFieldPath.h"
#include "framework/core/CDocument.h"
#include "item/COrvandelDoc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

// One FIELD=VALUE, FIELD+=NUMBER or FIELD-=NUMBER of the command line.
struct Assignment {
    enum class Op { Assign, Add, Subtract };
    ItemFieldPath path;
    Op op = Op::Assign;
    std::string value;
    std::int64_t number = 0; // for Add and Subtract
};

// The fields the editor's save derives from the records: a value set there would not last.
bool IsDerived(const ItemFieldPath& path)
{
    constexpr std::string_view kHeader[] = {"abilityOffset", "abilityCount", "effectOffset",
                                            "equippedEffectCount"};
    constexpr std::string_view kAbility[] = {"effectCount", "firstEffectIndex"};
    const std::string_view name = path.Field().name;
    if (path.Kind() == RecordKind::Header)
        return std::find(std::begin(kHeader), std::end(kHeader), name) != std::end(kHeader);
    if (path.Kind() == RecordKind::Ability)
        return std::find(std::begin(kAbility), std::end(kAbility), name) != std::end(kAbility);
    return false;
}

// Whether the value fits the field, tried on a record of zeros; the message names the field as
// it was given ("abilities[].speed").
bool ValueFits(const ItemFieldPath& path, const std::string& value, std::string& error)
{
    std::array<std::uint8_t, kHeaderSize> scratch{};
    ItemFieldPath::Match match;
    match.field = &path.Field();
    match.kind = path.Kind();
    match.record = scratch.data();
    match.ability = path.Where() == ItemFieldPath::Records::EquippedEffects ? -1 : 0;
    match.effect = 0;
    if (ItemFieldPath::Store(match, value, error))
        return true;
    const std::string shown = match.Path();
    const std::string given = path.Text();
    for (std::size_t at = error.find(shown); at != std::string::npos;
         at = error.find(shown, at + given.size()))
        error.replace(at, shown.size(), given);
    return false;
}

// Reads FIELD OP VALUE; a usage error's text otherwise.
std::optional<Assignment> ParseAssignment(const std::string& text, std::string& error)
{
    const std::size_t eq = text.find('=');
    Assignment a;
    std::size_t fieldEnd = eq;
    if (eq > 0 && (text[eq - 1] == '+' || text[eq - 1] == '-')) {
        a.op = text[eq - 1] == '+' ? Assignment::Op::Add : Assignment::Op::Subtract;
        --fieldEnd;
    }
    const std::string field = text.substr(0, fieldEnd);
    a.value = text.substr(eq + 1);
    auto path = ItemFieldPath::Parse(field, error);
    if (!path)
        return std::nullopt;
    a.path = *path;
    if (IsDerived(a.path)) {
        error = field + " follows the records: the editor's save derives it from them";
        return std::nullopt;
    }
    if (a.op == Assignment::Op::Assign) {
        if (!ValueFits(a.path, a.value, error))
            return std::nullopt;
        return a;
    }
    if (!ItemFields::IsInteger(a.path.Field().kind)) {
        error = std::string(a.op == Assignment::Op::Add ? "+=" : "-=") +
                " takes a number field; " + field + " is " +
                std::string(ItemFields::KindName(a.path.Field().kind));
        return std::nullopt;
    }
    if (!ItemFieldPath::ParseNumber(a.value, a.number)) {
        error = "'" + a.value + "' is not a number";
        return std::nullopt;
    }
    return a;
}

// What the assignments do to one loaded item: how many fields they changed, or why the item
// is refused (a value out of range, a record the item does not have).
struct Applied {
    std::size_t changed = 0;
    std::string refusal;
};

Applied Apply(COrvandelDoc& doc, const std::vector<Assignment>& assignments)
{
    Applied result;
    for (const Assignment& a : assignments) {
        bool any = false;
        a.path.ForEach(doc, [&](const ItemFieldPath::Match& m) {
            any = true;
            std::string value = a.value;
            if (a.op != Assignment::Op::Assign) {
                const std::int64_t now = ItemFields::GetInteger(*m.field, m.record);
                // Both are far inside 64 bits: fields hold at most 32, numbers are checked.
                const std::int64_t step = a.op == Assignment::Op::Add ? a.number : -a.number;
                if ((step > 0 && now > INT64_MAX - step) || (step < 0 && now < INT64_MIN - step)) {
                    result.refusal = m.Path() + ": " + std::to_string(now) + " " +
                                     (step > 0 ? "+ " : "- ") + a.value + " is out of range";
                    return false;
                }
                value = std::to_string(now + step);
                // A sum past a signed field's range would wrap round to the other sign.
                const unsigned bits = static_cast<unsigned>(8 * m.field->size);
                if (ItemFields::IsSigned(m.field->kind)) {
                    const std::int64_t lowest = -(std::int64_t{1} << (bits - 1));
                    const std::int64_t highest = (std::int64_t{1} << (bits - 1)) - 1;
                    if (now + step < lowest || now + step > highest) {
                        result.refusal = value + " does not fit in " + m.Path() + " (" +
                                         std::to_string(lowest) + " to " +
                                         std::to_string(highest) + ")";
                        return false;
                    }
                }
            }
            std::uint8_t before[kHeaderSize];
            std::memcpy(before, m.record + m.field->offset, m.field->size);
            std::string error;
            if (!ItemFieldPath::Store(m, value, error)) {
                result.refusal = error;
                return false;
            }
            if (std::memcmp(before, m.record + m.field->offset, m.field->size) != 0)
                ++result.changed;
            return true;
        });
        if (!result.refusal.empty())
            return result;
        const bool explicitIndex = a.path.AbilityIndex() != ItemFieldPath::AnyIndex ||
                                   a.path.EffectIndex() != ItemFieldPath::AnyIndex;
        if (!any && explicitIndex && a.path.Kind() != RecordKind::Header) {
            result.refusal = a.path.Text() + ": the item has no such record";
            return result;
        }
    }
    return result;
}

// A file read and judged: its bytes (to tell that it is unchanged when it is written), whether
// it is to be changed, and the lines of a refusal.
struct Planned {
    std::string path;
    std::size_t bytesHash = 0;
    std::size_t changed = 0;
};

// Reads and loads path into doc; on failure, reports and returns the exit status it earns.
int Load(CliIo& io, const std::string& path, COrvandelDoc& doc, std::size_t& hash)
{
    const ItemFileReader::Contents contents = io.Read(path);
    if (!contents.error.empty()) {
        io.ReportOpenFailure(path, contents.error);
        return CliCommands::FileError;
    }
    if (contents.tooLarge) {
        io.Err() << path << ": is larger than any item can be; left as it is\n";
        return CliCommands::Findings;
    }
    // Saving a truncated file would write zeros for what it lacks.
    for (const CheckFinding& f : ItemCheck::Inspect(contents.bytes))
        if (ItemCheck::BlocksRewrite(f)) {
            io.Err() << path << ": " << f.record << (f.field.empty() ? "" : "." + f.field)
                     << " at offset " << f.offset << ": " << f.message << "; left as it is\n";
            return CliCommands::Findings;
        }
    const std::string failure = ItemFileReader::Load(doc, contents.bytes);
    if (!failure.empty()) {
        io.ReportOpenFailure(path, failure);
        return CliCommands::FileError;
    }
    hash = std::hash<std::string_view>{}(std::string_view(
        reinterpret_cast<const char*>(contents.bytes.data()), contents.bytes.size()));
    return CliCommands::Success;
}

// Why the editor's save would fail on path before it writes anything: a file whose mode bits
// forbid writing, or a folder where no file can be made; empty when it can be tried.
std::string WhyNotWritable(const std::string& path)
{
    if (CDocument::IsReadOnlyFile(path))
        return "the file is read-only";
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "its folder is not writable";
    return {};
}

} // namespace

int SetCommand::Run(CliIo& io, const std::vector<std::string>& files,
                    const std::vector<std::string>& assignmentTexts,
                    const std::vector<std::string>& conditionTexts, bool dryRun)
{
    std::vector<Assignment> assignments;
    for (const std::string& text : assignmentTexts) {
        std::string error;
        auto a = ParseAssignment(text, error);
        if (!a) {
            io.Err() << CliParser::UsageErrorMessage("set", error);
            return CliCommands::BadUsage;
        }
        assignments.push_back(std::move(*a));
    }
    std::vector<ItemCondition> conditions;
    for (const std::string& text : conditionTexts) {
        std::string error;
        auto c = ItemCondition::Parse(text, false, error);
        if (!c) {
            io.Err() << CliParser::UsageErrorMessage("set", "--where: " + error);
            return CliCommands::BadUsage;
        }
        conditions.push_back(std::move(*c));
    }

    // Every file is read, judged and changed in memory before any is written; one document at a
    // time, so that many large items never sit in memory together.
    int code = CliCommands::Success;
    auto worsen = [&code](int c) {
        if (c == CliCommands::FileError || code == CliCommands::Success)
            code = c;
    };
    std::vector<Planned> plan;
    const bool prefixed = files.size() > 1;
    for (const std::string& path : files) {
        COrvandelDoc doc;
        Planned planned{path};
        const int loaded = Load(io, path, doc, planned.bytesHash);
        if (loaded != CliCommands::Success) {
            worsen(loaded);
            continue;
        }
        if (!std::all_of(conditions.begin(), conditions.end(),
                         [&doc](const ItemCondition& c) { return c.Matches(doc); }))
            continue;
        std::optional<COrvandelDoc> before;
        if (dryRun) {
            before.emplace();
            std::size_t ignored = 0;
            Load(io, path, *before, ignored);
        }
        const Applied applied = Apply(doc, assignments);
        if (!applied.refusal.empty()) {
            io.Err() << path << ": " << applied.refusal << "; nothing is written\n";
            worsen(CliCommands::Findings);
            continue;
        }
        planned.changed = applied.changed;
        if (planned.changed == 0)
            continue;
        // The save is tried only when it can succeed for every file.
        if (!dryRun) {
            const std::string why = WhyNotWritable(path);
            if (!why.empty()) {
                std::string failed = AFX_IDP_FAILED_TO_SAVE_DOC;
                if (failed.ends_with('.'))
                    failed.pop_back();
                io.Err() << path << ": " << failed << ": " << why << "; nothing is written\n";
                worsen(CliCommands::FileError);
                continue;
            }
        }
        if (dryRun) {
            // The changes as diff shows them, after the file's name when there are many.
            std::optional<LinePrefixStream> named;
            if (prefixed)
                named.emplace(io.Out(), path + ':');
            std::ostream& out = prefixed ? static_cast<std::ostream&>(*named) : io.Out();
            ItemDiff::Compare(*before, doc, [&out](const ItemDifference& d) {
                out << ItemDiff::ToText(d) << '\n';
            });
        }
        plan.push_back(std::move(planned));
    }
    if (code != CliCommands::Success || dryRun) {
        if (code != CliCommands::Success && !dryRun)
            io.Err() << "orvandel-cli set: no file was written\n";
        io.Out().flush();
        return code;
    }

    for (const Planned& planned : plan) {
        COrvandelDoc doc;
        std::size_t hash = 0;
        const int loaded = Load(io, planned.path, doc, hash);
        if (loaded != CliCommands::Success || hash != planned.bytesHash) {
            if (loaded == CliCommands::Success)
                io.Err() << planned.path << ": changed while set ran; left as it is\n";
            worsen(CliCommands::FileError);
            continue;
        }
        Apply(doc, assignments);
        ScopedErrorReporter reporter(io.Err(), &planned.path);
        if (!doc.OnSaveDocument(planned.path)) {
            worsen(CliCommands::FileError);
            continue;
        }
        io.Out() << "rewrote " << planned.path << ": " << planned.changed
                 << (planned.changed == 1 ? " field" : " fields") << " changed\n";
    }
    io.Out().flush();
    if (!io.Out()) {
        io.Err() << "Failed to write the output.\n";
        return CliCommands::FileError;
    }
    return code;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommands.h"

#include "cli/CliIo.h"
#include "cli/CliParser.h"
#include "cli/EffectTypeCheck.h"
#include "cli/GameItemCommands.h"
#include "cli/ItemCheck.h"
#include "cli/ItemDiff.h"
#include "cli/ItemFileReader.h"
#include "cli/ItemImageDocument.h"
#include "cli/LinePrefixBuffer.h"
#include "cli/ScopedErrorReporter.h"
#include "cli/SetCommand.h"
#include "record/GameFamily.h"
#include "record/GameNotes.h"
#include "record/ItemDump.h"
#include "record/ItemImport.h"
#include "record/JsonArrayStream.h"
#include "record/JsonRelease.h"
#include "framework/core/CArchive.h"
#include "framework/core/CDocument.h"
#include "framework/core/CMemFile.h"
#include "game/GameFolder.h"
#include "item/COrvandelDoc.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>

namespace {

// A line as the terminal shows it: control bytes (a name's, a path's) as \xNN.
std::string EscapedControls(const std::string& line)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}
using Json = ItemDump::Json;

// "header.abilityOffset at offset 100: is 162; ..."
std::string FindingLine(const CheckFinding& f)
{
    std::string where = f.record;
    if (!f.field.empty())
        where += '.' + f.field;
    return where + " at offset " + std::to_string(f.offset) + ": " + f.message;
}

std::string FindingLine(const std::string& path, const CheckFinding& f)
{
    return path + ": " + FindingLine(f);
}

Json FindingToJson(const CheckFinding& f)
{
    Json j = Json::object();
    j["kind"] = ItemCheck::KindName(f.kind);
    j["severity"] = FindingSeverities::Name(ItemCheck::SeverityOf(f));
    j["record"] = f.record;
    if (!f.field.empty())
        j["field"] = f.field;
    j["offset"] = f.offset;
    if (f.found)
        j["found"] = *f.found;
    if (f.expected)
        j["expected"] = *f.expected;
    j["message"] = f.message;
    return j;
}

// "is 20000000 bytes, larger than any item can be (at most 9961434)"; a stream is read no
// further than that, so how long it is is not known.
std::string TooLargeMessage(const ItemFileReader::Contents& contents)
{
    const std::string limit = std::to_string(ItemFileReader::kLargestItem);
    if (contents.stream)
        return "goes on past " + limit + " bytes, larger than any item can be";
    return "is " + std::to_string(contents.fileSize) +
           " bytes, larger than any item can be (at most " + limit + ")";
}

// An item file read and loaded for a command that shows it, with the findings on its bytes.
struct OpenedItem {
    ItemFileReader::Contents contents;
    std::vector<CheckFinding> findings;
};

// Reads and loads the file into doc; reports why not on err.
std::optional<OpenedItem> OpenItem(CliIo& io, const std::string& path, COrvandelDoc& doc)
{
    OpenedItem item{io.Read(path), {}};
    if (!item.contents.error.empty()) {
        io.ReportOpenFailure(path, item.contents.error);
        return std::nullopt;
    }
    const std::string failure = ItemFileReader::Load(doc, item.contents.bytes);
    if (!failure.empty()) {
        io.ReportOpenFailure(path, failure);
        return std::nullopt;
    }
    item.findings = ItemCheck::Inspect(item.contents.bytes);
    return item;
}

// Says on err that what is shown of a truncated file was filled with zeros, or that only the
// part of a file that an item can fill was read.
void WarnIfNotWhole(CliIo& io, const std::string& path, const OpenedItem& item)
{
    const std::string name = CliIo::InputName(path);
    if (item.contents.tooLarge)
        io.Err() << "warning: " << name << ": " << TooLargeMessage(item.contents)
                 << "; its records are read from the first " << ItemFileReader::kLargestItem
                 << " bytes\n";
    for (const CheckFinding& f : item.findings)
        if (f.kind == CheckFinding::Kind::Truncated)
            io.Err() << "warning: " << FindingLine(name, f)
                     << "; the missing bytes are shown as zeros\n";
}

// The bytes between records of a file whose records lie where its header says, in file order.
std::vector<std::uint8_t> GapBytes(const OpenedItem& item)
{
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t>& bytes = item.contents.bytes;
    for (const CheckFinding& f : item.findings)
        if (f.kind == CheckFinding::Kind::Gap && f.found && f.offset <= bytes.size()) {
            const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(f.offset);
            const auto size = std::min<std::uint64_t>(static_cast<std::uint64_t>(*f.found),
                                                      bytes.size() - f.offset);
            out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(size));
        }
    return out;
}

// Where the bytes after the last record start, for a file read whole or up to the limit.
std::uint64_t RecordsEnd(const OpenedItem& item)
{
    const std::vector<std::uint8_t>& bytes = item.contents.bytes;
    for (const CheckFinding& f : item.findings)
        if (f.kind == CheckFinding::Kind::TrailingBytes && f.found &&
            f.offset + static_cast<std::uint64_t>(*f.found) == bytes.size())
            return f.offset;
    return bytes.size();
}

std::optional<std::vector<std::uint8_t>> SaveToBytes(COrvandelDoc& doc)
{
    try {
        CMemFile file;
        CArchive ar(file, CArchive::store);
        doc.Serialize(ar);
        ar.Flush();
        return file.Data();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int Finish(CliIo& io, int code)
{
    io.Out().flush();
    if (!io.Out()) {
        io.Err() << "Failed to write the output.\n";
        return CliCommands::FileError;
    }
    return code;
}

// A text for JSON output: file names are bytes, and one that is not UTF-8 is shown with U+FFFD
// for what is not.
std::string JsonText(const std::string& text)
{
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

int RoundTrip(CliIo& io, const std::string& in, const std::string& outPath)
{
    COrvandelDoc doc;
    if (!OpenItem(io, in, doc))
        return CliCommands::FileError;
    if (CliIo::IsStandard(outPath)) {
        const auto bytes = SaveToBytes(doc);
        if (!bytes) {
            io.Err() << AFX_IDP_FAILED_TO_SAVE_DOC << '\n';
            return CliCommands::FileError;
        }
        io.WriteOut(*bytes);
        return Finish(io, CliCommands::Success);
    }
    ScopedErrorReporter reporter(io.Err());
    if (!doc.OnSaveDocument(outPath))
        return CliCommands::FileError;
    return CliCommands::Success;
}

// One file of dump: its lines (each after prefix) or its JSON document.
int DumpOne(CliIo& io, const std::string& path, bool json, std::ostream& out,
            const GameNotes* game, EffectFamily family)
{
    COrvandelDoc doc;
    const auto item = OpenItem(io, path, doc);
    if (!item)
        return CliCommands::FileError;
    WarnIfNotWhole(io, path, *item);
    if (json)
        ItemDump::WriteJson(doc, out);
    else
        ItemDump::WriteText(doc, out, game, family);
    return CliCommands::Success;
}

int Dump(CliIo& io, const CliInvocation& call, const GameNotes* game, EffectFamily family)
{
    const std::vector<std::string>& paths = call.operands;
    if (paths.size() == 1)
        return Finish(io, DumpOne(io, paths.front(), call.json, io.Out(), game, family));
    int code = CliCommands::Success;
    if (call.json) {
        // One array of {"file", "item"}, laid out as dump(2) lays out the whole array.
        std::ostream& out = io.Out();
        out << '[';
        for (std::size_t i = 0; i < paths.size(); ++i) {
            out << (i == 0 ? "\n" : ",\n") << "  {\n    \"file\": "
                << JsonText(CliIo::InputName(paths[i])) << ",\n";
            COrvandelDoc doc;
            const auto item = OpenItem(io, paths[i], doc);
            if (!item) {
                code = CliCommands::FileError;
                out << "    \"error\": " << JsonText(AFX_IDP_FAILED_TO_OPEN_DOC) << "\n  }";
                continue;
            }
            WarnIfNotWhole(io, paths[i], *item);
            out << "    \"item\": ";
            {
                LinePrefixStream nested(out, "    ", false);
                ItemDump::WriteJson(doc, nested);
            }
            out << "  }";
        }
        out << "\n]\n";
        return Finish(io, code);
    }
    for (const std::string& path : paths) {
        int result = CliCommands::Success;
        if (call.noFileNames) {
            result = DumpOne(io, path, false, io.Out(), game, family);
        } else {
            LinePrefixStream prefixed(io.Out(), CliIo::InputName(path) + ':');
            result = DumpOne(io, path, false, prefixed, game, family);
        }
        if (result != CliCommands::Success)
            code = result;
    }
    return Finish(io, code);
}

int Import(CliIo& io, const std::string& jsonPath, const std::string& outPath, bool renumber)
{
    // A JSON document has no size bound of its own; one byte short of the largest size_t.
    auto text = io.Read(jsonPath, static_cast<std::size_t>(-2));
    const std::string jsonName = CliIo::InputName(jsonPath);
    if (!text.error.empty()) {
        io.Err() << jsonName << ": cannot be opened or read: " << text.error << '\n';
        return CliCommands::FileError;
    }
    std::vector<std::uint8_t> bytes;
    try {
        // The text is parsed where it was read, and let go once its document stands.
        Json root = ItemImport::Parse(
            std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()),
            ItemImport::Options{renumber});
        JsonReleaser release(root);
        text.bytes = {};
        bytes = ItemImport::FromJson(root, ItemImport::Options{renumber});
    } catch (const ImportError& e) {
        io.Err() << jsonName << ": " << e.what() << '\n';
        return CliCommands::FileError;
    } catch (const std::bad_alloc&) {
        io.Err() << jsonName << ": cannot be imported: out of memory\n";
        return CliCommands::FileError;
    } catch (const std::exception& e) {
        // A check the import lacks: still a refusal, never an abort.
        io.Err() << jsonName << ": cannot be imported: " << e.what() << '\n';
        return CliCommands::FileError;
    }
    const std::string outName = CliIo::OutputName(outPath);
    if (CliIo::IsStandard(outPath)) {
        if (!io.WriteOut(bytes))
            return Finish(io, CliCommands::FileError);
    } else {
        ScopedErrorReporter reporter(io.Err(), &outName);
        ItemImageDocument doc(bytes);
        if (!doc.OnSaveDocument(outPath))
            return CliCommands::FileError;
    }
    // The records are written as given; say where they differ from what the editor writes.
    for (const CheckFinding& f : ItemCheck::Inspect(bytes))
        io.Err() << "warning: " << FindingLine(outName, f) << '\n';
    return CliCommands::Success;
}

// Effect types the family does not know are reported only when a family is chosen.
int Check(CliIo& io, const CliInvocation& call, const GameNotes* game,
          std::optional<EffectFamily> family)
{
    const bool json = call.json;
    const FindingSeverity failOn =
        FindingSeverities::FromName(call.failOn).value_or(FindingSeverity::Error);
    std::ostream& out = io.Out();
    int code = CliCommands::Success;
    Json files = Json::array();
    JsonReleaser releaseFiles(files);
    for (const std::string& path : call.operands) {
        const std::string name = CliIo::InputName(path);
        Json entry = Json::object();
        JsonReleaser releaseEntry(entry);
        entry["file"] = name;
        const ItemFileReader::Contents contents = io.Read(path);
        if (!contents.error.empty()) {
            code = CliCommands::FileError;
            entry["error"] = AFX_IDP_FAILED_TO_OPEN_DOC;
            entry["reason"] = contents.error;
            io.ReportOpenFailure(path, contents.error);
            files.push_back(std::move(entry));
            continue;
        }
        std::vector<CheckFinding> findings;
        if (contents.tooLarge) {
            // Its records are not judged: no counts reach that far.
            CheckFinding f{CheckFinding::Kind::TooLarge,
                           "file",
                           "",
                           ItemFileReader::kLargestItem,
                           static_cast<std::int64_t>(contents.fileSize),
                           static_cast<std::int64_t>(ItemFileReader::kLargestItem),
                           TooLargeMessage(contents)};
            if (contents.stream)
                f.found.reset();
            findings.push_back(std::move(f));
        } else {
            findings = ItemCheck::Inspect(contents.bytes);
        }
        // What the item names is judged on the records as the editor loads them; an item that
        // does not load has its findings above already. Standard input has no folder of its own.
        std::vector<GameFinding> gameFindings;
        COrvandelDoc doc;
        if (!contents.tooLarge && ItemFileReader::Load(doc, contents.bytes).empty()) {
            if (family) {
                const std::vector<CheckFinding> types = EffectTypeCheck::Inspect(doc, *family);
                findings.insert(findings.end(), types.begin(), types.end());
            }
            if (game)
                gameFindings = game->Inspect(doc, CliIo::IsStandard(path) ? std::string() : path,
                                             family.value_or(kDefaultEffectFamily));
        }
        if (!contents.stream || !contents.tooLarge)
            entry["size"] = contents.fileSize;
        Json list = Json::array();
        JsonReleaser releaseList(list);
        // Each finding is shown unless --quiet leaves out those that do not fail.
        auto shows = [&](FindingSeverity severity) {
            const bool fails = FindingSeverities::Fails(severity, failOn);
            if (fails && code == CliCommands::Success)
                code = CliCommands::Findings;
            return fails || !call.quiet;
        };
        for (const CheckFinding& f : findings) {
            const FindingSeverity severity = ItemCheck::SeverityOf(f);
            if (!shows(severity))
                continue;
            if (json)
                list.push_back(FindingToJson(f));
            else
                out << name << ": " << FindingSeverities::Name(severity) << ": "
                    << FindingLine(f) << '\n';
        }
        for (const GameFinding& f : gameFindings) {
            const FindingSeverity severity = GameNotes::SeverityOf(f.kind);
            if (!shows(severity))
                continue;
            if (json)
                list.push_back(GameNotes::ToJson(f));
            else
                out << EscapedControls(name + ": " + FindingSeverities::Name(severity) + ": " +
                                       f.record + '.' + f.field + " at offset " +
                                       std::to_string(f.offset) + ": " + f.message)
                    << '\n';
        }
        entry["findings"] = std::move(list);
        files.push_back(std::move(entry));
    }
    if (json) {
        Json root = Json::object();
        JsonReleaser releaseRoot(root);
        root["files"] = std::move(files);
        out << root.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    }
    return Finish(io, code);
}

int Diff(CliIo& io, const std::string& a, const std::string& b, bool json)
{
    COrvandelDoc docA;
    COrvandelDoc docB;
    const auto itemA = OpenItem(io, a, docA);
    if (!itemA)
        return CliCommands::FileError;
    const auto itemB = OpenItem(io, b, docB);
    if (!itemB)
        return CliCommands::FileError;
    WarnIfNotWhole(io, a, *itemA);
    WarnIfNotWhole(io, b, *itemB);

    // Each difference is written as it is found: two large items can differ in millions of
    // fields, more than their own size many times over.
    std::ostream& out = io.Out();
    JsonArrayStream list(out);
    auto write = [&](const ItemDifference& d) {
        if (json)
            list.Add(ItemDiff::ToJson(d));
        else
            out << ItemDiff::ToText(d) << '\n';
    };
    std::size_t count = ItemDiff::Compare(docA, docB, write);

    // A file cut short shows its missing bytes as zeros, but it is not its whole copy even where
    // those bytes were zeros.
    const auto cut = [](const OpenedItem& item) -> const CheckFinding* {
        for (const CheckFinding& f : item.findings)
            if (f.kind == CheckFinding::Kind::Truncated)
                return &f;
        return nullptr;
    };
    const CheckFinding* cutA = cut(*itemA);
    const CheckFinding* cutB = cut(*itemB);
    if ((cutA || cutB) &&
        !(cutA && cutB && itemA->contents.bytes.size() == itemB->contents.bytes.size())) {
        const auto shown = [](const CheckFinding* f) {
            return f == nullptr ? std::string("whole")
                                : std::to_string(f->found.value_or(0)) + " of " +
                                      std::to_string(f->expected.value_or(0)) + " bytes";
        };
        ItemDifference d{ItemDifference::Change::Truncated,
                         "file",
                         {},
                         shown(cutA),
                         shown(cutB),
                         {},
                         {},
                         itemA->contents.bytes.size(),
                         itemB->contents.bytes.size()};
        write(d);
        ++count;
    }

    // Bytes after the last record are no field of either item, but they make the files differ.
    const std::uint64_t endA = RecordsEnd(*itemA);
    const std::uint64_t endB = RecordsEnd(*itemB);
    const std::uint64_t sizeA = itemA->contents.tooLarge ? itemA->contents.fileSize
                                                         : itemA->contents.bytes.size();
    const std::uint64_t sizeB = itemB->contents.tooLarge ? itemB->contents.fileSize
                                                         : itemB->contents.bytes.size();
    bool sameTail = sizeA - endA == sizeB - endB;
    bool tailsCompared = true;
    // A stream past the largest item cannot be read again to its end: its tail counts as
    // different rather than as the same.
    if (sameTail && ((itemA->contents.tooLarge && itemA->contents.stream) ||
                     (itemB->contents.tooLarge && itemB->contents.stream))) {
        sameTail = false;
    } else if (sameTail && (itemA->contents.tooLarge || itemB->contents.tooLarge)) {
        // Read no further into them than twice the largest item: a file larger than any item
        // can be is not read past the largest item by the other commands either.
        constexpr std::uint64_t kTailLimit = 2 * ItemFileReader::kLargestItem;
        const auto tails = ItemFileReader::CompareTails(a, endA, b, endB, kTailLimit);
        sameTail = tails != ItemFileReader::Tails::Different;
        tailsCompared = tails != ItemFileReader::Tails::NotCompared;
        if (!tailsCompared)
            io.Err() << "warning: " << a << ", " << b << ": the bytes past offsets "
                     << endA + kTailLimit << " and " << endB + kTailLimit
                     << " are not compared; they may differ\n";
    } else if (sameTail)
        sameTail = std::equal(itemA->contents.bytes.begin() + static_cast<std::ptrdiff_t>(endA),
                              itemA->contents.bytes.end(),
                              itemB->contents.bytes.begin() + static_cast<std::ptrdiff_t>(endB));
    if (!sameTail) {
        ItemDifference d{ItemDifference::Change::TrailingBytes,
                         "file",
                         {},
                         {},
                         {},
                         {},
                         {},
                         sizeA - endA,
                         sizeB - endB};
        write(d);
        ++count;
    }
    const std::vector<std::uint8_t> gapsA = GapBytes(*itemA);
    const std::vector<std::uint8_t> gapsB = GapBytes(*itemB);
    if (gapsA != gapsB) {
        ItemDifference d{ItemDifference::Change::GapBytes,
                         "file",
                         {},
                         {},
                         {},
                         {},
                         {},
                         gapsA.size(),
                         gapsB.size()};
        write(d);
        ++count;
    }
    if (json)
        list.Finish();
    // Files whose ends were not compared are not known to be equal.
    return Finish(io, count == 0 && tailsCompared ? CliCommands::Success : CliCommands::Findings);
}

int Normalize(CliIo& io, const std::vector<std::string>& paths)
{
    int code = CliCommands::Success;
    auto worsen = [&code](int c) {
        if (c == CliCommands::FileError || code == CliCommands::Success)
            code = c;
    };
    std::ostream& err = io.Err();
    for (const std::string& path : paths) {
        const ItemFileReader::Contents contents = io.Read(path);
        if (!contents.error.empty()) {
            io.ReportOpenFailure(path, contents.error);
            worsen(CliCommands::FileError);
            continue;
        }
        if (contents.tooLarge) {
            err << path << ": " << TooLargeMessage(contents) << "; left as it is\n";
            worsen(CliCommands::Findings);
            continue;
        }
        const std::vector<std::uint8_t>& bytes = contents.bytes;
        const std::vector<CheckFinding> findings = ItemCheck::Inspect(bytes);
        bool refused = false;
        for (const CheckFinding& f : findings)
            if (ItemCheck::BlocksRewrite(f)) {
                err << FindingLine(path, f) << "; left as it is\n";
                refused = true;
            }
        if (refused) {
            worsen(CliCommands::Findings);
            continue;
        }
        COrvandelDoc doc;
        const std::string failure = ItemFileReader::Load(doc, bytes);
        if (!failure.empty()) {
            io.ReportOpenFailure(path, failure);
            worsen(CliCommands::FileError);
            continue;
        }
        const auto canonical = SaveToBytes(doc);
        if (!canonical) {
            err << path << ": " << AFX_IDP_FAILED_TO_SAVE_DOC << '\n';
            worsen(CliCommands::FileError);
            continue;
        }
        if (*canonical == bytes)
            continue;
        {
            ScopedErrorReporter reporter(err, &path);
            if (!doc.OnSaveDocument(path)) {
                worsen(CliCommands::FileError);
                continue;
            }
        }
        std::string what;
        for (const CheckFinding& f : findings) {
            if (!ItemCheck::WriterChanges(f))
                continue;
            if (!what.empty())
                what += "; ";
            what += ItemCheck::RewriteNote(f);
        }
        io.Out() << "rewrote " << path << ": " << what << '\n';
    }
    return Finish(io, code);
}

// Standard input can be read once, and a command that rewrites its files cannot rewrite it:
// the usage error's text, or empty.
std::string StandardStreamMisuse(const CliInvocation& call)
{
    const std::vector<std::string>& ops = call.operands;
    const bool standardInput = std::any_of(ops.begin(), ops.end(), CliIo::IsStandard);
    if (call.command == "normalize" && standardInput)
        return "'-' (standard input) cannot be rewritten in place; use "
               "'orvandel-cli roundtrip - -'";
    if (call.command == "set" && standardInput)
        return "'-' (standard input) cannot be changed in place; set changes files";
    // import's and roundtrip's second operand is where they write.
    const bool writes = call.command == "import" || call.command == "roundtrip";
    const auto inputsEnd = writes ? ops.begin() + 1 : ops.end();
    if (std::count_if(ops.begin(), inputsEnd, CliIo::IsStandard) > 1)
        return "'-' (standard input) given twice; it can be read only once";
    return {};
}
} // namespace

const std::string& CliCommands::Usage() { return CliParser::Help(); }

int CliCommands::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return Run(args, std::cin, out, err);
}

int CliCommands::Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err)
{
    const CliInvocation call = CliParser::Parse(args);
    CliIo io(in, out, err);
    switch (call.action) {
    case CliInvocation::Action::UsageError:
        err << call.message;
        return BadUsage;
    case CliInvocation::Action::Help:
    case CliInvocation::Action::Version:
        out << call.message;
        return Finish(io, Success);
    case CliInvocation::Action::Run:
        break;
    }
    const std::string& command = call.command;
    const std::vector<std::string>& operands = call.operands;
    if (const std::string misuse = StandardStreamMisuse(call); !misuse.empty()) {
        err << CliParser::UsageErrorMessage(command, misuse);
        return BadUsage;
    }
    // The commands report their own failures; this only keeps anything they miss (memory
    // running out while output is built, say) from aborting the program.
    try {
        std::optional<GameNotes> game;
        std::shared_ptr<const GameFolder> folder;
        if (call.game) {
            GameFolder::OpenResult opened = GameFolder::Open(*call.game);
            if (!opened.game) {
                const bool usage = opened.failure != GameFolder::Failure::Damaged;
                err << (usage ? CliParser::UsageErrorMessage(command, "--game: " + opened.reason)
                              : opened.reason + '\n');
                return usage ? BadUsage : FileError;
            }
            // Without a readable index the look-ups still use override/ and the string table;
            // the findings say so, and so does this warning.
            if (opened.game->IndexDamaged())
                err << "warning: --game: " << opened.game->IndexProblem()
                    << "; the archives are not searched\n";
            folder = opened.game;
            game.emplace(std::move(opened.game), call.readResources);
        }
        if (command == "list")
            return GameItemCommands::List(folder, call.json, out, err);
        if (command == "extract")
            return GameItemCommands::Extract(folder, operands, call.outputFolder, call.force, out,
                                             err);
        if (command == "find")
            return GameItemCommands::Find(folder, call.where, operands, call.json, out, err);
        if (command == "set")
            return SetCommand::Run(io, operands, call.assignments, call.where, call.dryRun);
        const GameNotes* notes = game ? &*game : nullptr;
        // --engine names the family; else the game folder's, else the Enhanced Editions'.
        const EffectFamily family = !call.engine.empty() ? *EffectFamilyFromKeyword(call.engine)
                                    : notes              ? GameFamily::Of(notes->Game().get())
                                                         : kDefaultEffectFamily;
        if (command == "roundtrip")
            return RoundTrip(io, operands[0], operands[1]);
        if (command == "dump")
            return Dump(io, call, notes, family);
        if (command == "import")
            return Import(io, operands[0], operands[1], call.renumber);
        if (command == "check")
            return Check(io, call, notes,
                         call.engine.empty() && !notes ? std::nullopt
                                                       : std::optional<EffectFamily>(family));
        if (command == "diff")
            return Diff(io, operands[0], operands[1], call.json);
        return Normalize(io, operands);
    } catch (const std::bad_alloc&) {
        err << "orvandel-cli " << command << ": out of memory\n";
    } catch (const std::exception& e) {
        err << "orvandel-cli " << command << ": " << e.what() << '\n';
    }
    return FileError;
}

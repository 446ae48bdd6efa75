#include "cli/CliCommands.h"

#include "cli/CliParser.h"
#include "cli/GameItemCommands.h"
#include "record/GameFamily.h"
#include "record/GameNotes.h"
#include "cli/EffectTypeCheck.h"
#include "cli/ItemCheck.h"
#include "cli/ItemDiff.h"
#include "record/ItemDump.h"
#include "cli/ItemFileReader.h"
#include "cli/ItemImageDocument.h"
#include "record/ItemImport.h"
#include "record/JsonArrayStream.h"
#include "record/JsonRelease.h"
#include "framework/core/CArchive.h"
#include "framework/core/CDocument.h"
#include "framework/core/CMemFile.h"
#include "game/GameFolder.h"
#include "item/COrvandelDoc.h"

#include <cstdio>
#include <new>
#include <optional>

namespace {
using Json = ItemDump::Json;

// Sends the framework's file messages to err while a command runs, then back to stderr; with a
// file name, each message is prefixed by it (for commands over several files). A save that
// failed for a known reason says "OUT: cannot be saved: REASON".
class ScopedErrorReporter {
public:
    explicit ScopedErrorReporter(std::ostream& err, const std::string* prefix = nullptr)
    {
        CDocument::SetErrorReporter([&err, prefix](const CDocument::FileMessage& message) {
            if (!message.reason.empty() && !message.path.empty()) {
                err << message.path << ": cannot be saved: " << message.reason << '\n';
                return;
            }
            if (prefix != nullptr)
                err << *prefix << ": ";
            err << message.text << '\n';
        });
    }
    ~ScopedErrorReporter()
    {
        CDocument::SetErrorReporter([](const CDocument::FileMessage& message) {
            std::fprintf(stderr, "%s\n", message.Describe().c_str());
        });
    }
    ScopedErrorReporter(const ScopedErrorReporter&) = delete;
    ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;
};

std::string FindingLine(const std::string& path, const CheckFinding& f)
{
    std::string where = f.record;
    if (!f.field.empty())
        where += '.' + f.field;
    return path + ": " + where + " at offset " + std::to_string(f.offset) + ": " + f.message;
}

Json FindingToJson(const CheckFinding& f)
{
    Json j = Json::object();
    j["kind"] = ItemCheck::KindName(f.kind);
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

// "PATH: Failed to open document: no such file": the editor's message, and why.
void ReportOpenFailure(std::ostream& err, const std::string& path, const std::string& reason)
{
    std::string message = AFX_IDP_FAILED_TO_OPEN_DOC;
    if (message.ends_with('.'))
        message.pop_back();
    err << path << ": " << message << ": " << reason << '\n';
}

// "is 20000000 bytes, larger than any item can be (at most 9961434)".
std::string TooLargeMessage(std::uint64_t fileSize)
{
    return "is " + std::to_string(fileSize) + " bytes, larger than any item can be (at most " +
           std::to_string(ItemFileReader::kLargestItem) + ")";
}

// An item file read and loaded for a command that shows it, with the findings on its bytes.
struct OpenedItem {
    ItemFileReader::Contents contents;
    std::vector<CheckFinding> findings;
};

// Reads and loads the file into doc; reports why not on err.
std::optional<OpenedItem> OpenItem(const std::string& path, COrvandelDoc& doc, std::ostream& err)
{
    OpenedItem item{ItemFileReader::Read(path), {}};
    if (!item.contents.error.empty()) {
        ReportOpenFailure(err, path, item.contents.error);
        return std::nullopt;
    }
    const std::string failure = ItemFileReader::Load(doc, item.contents.bytes);
    if (!failure.empty()) {
        ReportOpenFailure(err, path, failure);
        return std::nullopt;
    }
    item.findings = ItemCheck::Inspect(item.contents.bytes);
    return item;
}

// Says on err that what is shown of a truncated file was filled with zeros, or that only the
// part of a file that an item can fill was read.
void WarnIfNotWhole(std::ostream& err, const std::string& path, const OpenedItem& item)
{
    if (item.contents.tooLarge)
        err << "warning: " << path << ": " << TooLargeMessage(item.contents.fileSize)
            << "; its records are read from the first " << ItemFileReader::kLargestItem
            << " bytes\n";
    for (const CheckFinding& f : item.findings)
        if (f.kind == CheckFinding::Kind::Truncated)
            err << "warning: " << FindingLine(path, f)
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

int Finish(std::ostream& out, std::ostream& err, int code)
{
    out.flush();
    if (!out) {
        err << "Failed to write the output.\n";
        return CliCommands::FileError;
    }
    return code;
}
} // namespace

const std::string& CliCommands::Usage() { return CliParser::Help(); }

int CliCommands::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CliInvocation call = CliParser::Parse(args);
    switch (call.action) {
    case CliInvocation::Action::UsageError:
        err << call.message;
        return BadUsage;
    case CliInvocation::Action::Help:
    case CliInvocation::Action::Version:
        out << call.message;
        return Finish(out, err, Success);
    case CliInvocation::Action::Run:
        break;
    }
    const std::string& command = call.command;
    const std::vector<std::string>& operands = call.operands;
    // The commands report their own failures; this only keeps anything they miss (memory
    // running out while output is built, say) from aborting the program.
    try {
        std::optional<GameNotes> game;
        std::shared_ptr<const GameFolder> folder;
        if (!call.game.empty()) {
            GameFolder::OpenResult opened = GameFolder::Open(call.game);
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
        const GameNotes* notes = game ? &*game : nullptr;
        // --engine names the family; else the game folder's, else the Enhanced Editions'.
        const EffectFamily family = !call.engine.empty() ? *EffectFamilyFromKeyword(call.engine)
                                    : notes              ? GameFamily::Of(notes->Game().get())
                                                         : kDefaultEffectFamily;
        if (command == "roundtrip")
            return RoundTrip(operands[0], operands[1], err);
        if (command == "dump")
            return Dump(operands[0], call.json, family, out, err, notes);
        if (command == "import")
            return Import(operands[0], operands[1], err);
        if (command == "check")
            return Check(operands, call.json,
                         call.engine.empty() && !notes ? std::nullopt
                                                       : std::optional<EffectFamily>(family),
                         out, err, notes);
        if (command == "diff")
            return Diff(operands[0], operands[1], call.json, out, err);
        return Normalize(operands, out, err);
    } catch (const std::bad_alloc&) {
        err << "orvandel-cli " << command << ": out of memory\n";
    } catch (const std::exception& e) {
        err << "orvandel-cli " << command << ": " << e.what() << '\n';
    }
    return FileError;
}

int CliCommands::RoundTrip(const std::string& in, const std::string& outPath, std::ostream& err)
{
    COrvandelDoc doc;
    if (!OpenItem(in, doc, err))
        return FileError;
    ScopedErrorReporter reporter(err);
    if (!doc.OnSaveDocument(outPath))
        return FileError;
    return Success;
}

int CliCommands::Dump(const std::string& path, bool json, EffectFamily family, std::ostream& out,
                      std::ostream& err, const GameNotes* game)
{
    COrvandelDoc doc;
    const auto item = OpenItem(path, doc, err);
    if (!item)
        return FileError;
    WarnIfNotWhole(err, path, *item);
    if (json)
        ItemDump::WriteJson(doc, out);
    else
        ItemDump::WriteText(doc, out, game, family);
    return Finish(out, err, Success);
}

int CliCommands::Import(const std::string& jsonPath, const std::string& outPath, std::ostream& err)
{
    // A JSON document has no size bound of its own; one byte short of the largest size_t.
    auto text = ItemFileReader::Read(jsonPath, static_cast<std::size_t>(-2));
    if (!text.error.empty()) {
        err << jsonPath << ": cannot be opened or read: " << text.error << '\n';
        return FileError;
    }
    std::vector<std::uint8_t> bytes;
    try {
        // The text is parsed where it was read, and let go once its document stands.
        Json root = ItemImport::Parse(
            std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()));
        JsonReleaser release(root);
        text.bytes = {};
        bytes = ItemImport::FromJson(root);
    } catch (const ImportError& e) {
        err << jsonPath << ": " << e.what() << '\n';
        return FileError;
    } catch (const std::bad_alloc&) {
        err << jsonPath << ": cannot be imported: out of memory\n";
        return FileError;
    } catch (const std::exception& e) {
        // A check the import lacks: still a refusal, never an abort.
        err << jsonPath << ": cannot be imported: " << e.what() << '\n';
        return FileError;
    }
    {
        ScopedErrorReporter reporter(err, &outPath);
        ItemImageDocument doc(bytes);
        if (!doc.OnSaveDocument(outPath))
            return FileError;
    }
    // The records are written as given; say where they differ from what the editor writes.
    for (const CheckFinding& f : ItemCheck::Inspect(bytes))
        err << "warning: " << FindingLine(outPath, f) << '\n';
    return Success;
}

int CliCommands::Check(const std::vector<std::string>& paths, bool json,
                       std::optional<EffectFamily> family, std::ostream& out, std::ostream& err,
                       const GameNotes* game)
{
    int code = Success;
    Json files = Json::array();
    JsonReleaser releaseFiles(files);
    for (const std::string& path : paths) {
        Json entry = Json::object();
        JsonReleaser releaseEntry(entry);
        entry["file"] = path;
        const ItemFileReader::Contents contents = ItemFileReader::Read(path);
        if (!contents.error.empty()) {
            code = FileError;
            entry["error"] = AFX_IDP_FAILED_TO_OPEN_DOC;
            entry["reason"] = contents.error;
            ReportOpenFailure(err, path, contents.error);
            files.push_back(std::move(entry));
            continue;
        }
        std::vector<CheckFinding> findings;
        if (contents.tooLarge) {
            // Its records are not judged: no counts reach that far.
            findings.push_back({CheckFinding::Kind::TooLarge, "file", "",
                                ItemFileReader::kLargestItem,
                                static_cast<std::int64_t>(contents.fileSize),
                                static_cast<std::int64_t>(ItemFileReader::kLargestItem),
                                TooLargeMessage(contents.fileSize)});
        } else {
            findings = ItemCheck::Inspect(contents.bytes);
        }
        // What the item names is judged on the records as the editor loads them; an item that
        // does not load has its findings above already.
        std::vector<GameFinding> gameFindings;
        COrvandelDoc doc;
        if (!contents.tooLarge && ItemFileReader::Load(doc, contents.bytes).empty()) {
            if (family) {
                const std::vector<CheckFinding> types = EffectTypeCheck::Inspect(doc, *family);
                findings.insert(findings.end(), types.begin(), types.end());
            }
            if (game)
                gameFindings = game->Inspect(doc, path, family.value_or(kDefaultEffectFamily));
        }
        if ((!findings.empty() || !gameFindings.empty()) && code == Success)
            code = Findings;
        entry["size"] = contents.tooLarge ? contents.fileSize : contents.bytes.size();
        Json list = Json::array();
        JsonReleaser releaseList(list);
        for (const CheckFinding& f : findings) {
            if (json)
                list.push_back(FindingToJson(f));
            else
                out << FindingLine(path, f) << '\n';
        }
        for (const GameFinding& f : gameFindings) {
            if (json)
                list.push_back(GameNotes::ToJson(f));
            else
                out << EscapedControls(path + ": " + f.record + '.' + f.field + " at offset " +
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
        // File names are bytes; one that is not UTF-8 is shown with U+FFFD for what is not.
        out << root.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    }
    return Finish(out, err, code);
}

int CliCommands::Diff(const std::string& a, const std::string& b, bool json, std::ostream& out,
                      std::ostream& err)
{
    COrvandelDoc docA;
    COrvandelDoc docB;
    const auto itemA = OpenItem(a, docA, err);
    if (!itemA)
        return FileError;
    const auto itemB = OpenItem(b, docB, err);
    if (!itemB)
        return FileError;
    WarnIfNotWhole(err, a, *itemA);
    WarnIfNotWhole(err, b, *itemB);

    // Each difference is written as it is found: two large items can differ in millions of
    // fields, more than their own size many times over.
    JsonArrayStream list(out);
    auto write = [&](const ItemDifference& d) {
        if (json)
            list.Add(ItemDiff::ToJson(d));
        else
            out << ItemDiff::ToText(d) << '\n';
    };
    std::size_t count = ItemDiff::Compare(docA, docB, write);

    // Bytes after the last record are no field of either item, but they make the files differ.
    const std::uint64_t endA = RecordsEnd(*itemA);
    const std::uint64_t endB = RecordsEnd(*itemB);
    const std::uint64_t sizeA =
        itemA->contents.tooLarge ? itemA->contents.fileSize : itemA->contents.bytes.size();
    const std::uint64_t sizeB =
        itemB->contents.tooLarge ? itemB->contents.fileSize : itemB->contents.bytes.size();
    bool sameTail = sizeA - endA == sizeB - endB;
    bool tailsCompared = true;
    if (sameTail && (itemA->contents.tooLarge || itemB->contents.tooLarge)) {
        // Read no further into them than twice the largest item: a file larger than any item
        // can be is not read past the largest item by the other commands either.
        constexpr std::uint64_t kTailLimit = 2 * ItemFileReader::kLargestItem;
        const auto tails = ItemFileReader::CompareTails(a, endA, b, endB, kTailLimit);
        sameTail = tails != ItemFileReader::Tails::Different;
        tailsCompared = tails != ItemFileReader::Tails::NotCompared;
        if (!tailsCompared)
            err << "warning: " << a << ", " << b << ": the bytes past offsets " << endA + kTailLimit
                << " and " << endB + kTailLimit << " are not compared; they may differ\n";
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
    return Finish(out, err, count == 0 && tailsCompared ? Success : Findings);
}

int CliCommands::Normalize(const std::vector<std::string>& paths, std::ostream& out,
                           std::ostream& err)
{
    int code = Success;
    auto worsen = [&code](int c) {
        if (c == FileError || code == Success)
            code = c;
    };
    for (const std::string& path : paths) {
        const ItemFileReader::Contents contents = ItemFileReader::Read(path);
        if (!contents.error.empty()) {
            ReportOpenFailure(err, path, contents.error);
            worsen(FileError);
            continue;
        }
        if (contents.tooLarge) {
            err << path << ": " << TooLargeMessage(contents.fileSize) << "; left as it is\n";
            worsen(Findings);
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
            worsen(Findings);
            continue;
        }
        COrvandelDoc doc;
        const std::string failure = ItemFileReader::Load(doc, bytes);
        if (!failure.empty()) {
            ReportOpenFailure(err, path, failure);
            worsen(FileError);
            continue;
        }
        const auto canonical = SaveToBytes(doc);
        if (!canonical) {
            err << path << ": " << AFX_IDP_FAILED_TO_SAVE_DOC << '\n';
            worsen(FileError);
            continue;
        }
        if (*canonical == bytes)
            continue;
        {
            ScopedErrorReporter reporter(err, &path);
            if (!doc.OnSaveDocument(path)) {
                worsen(FileError);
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
        out << "rewrote " << path << ": " << what << '\n';
    }
    return Finish(out, err, code);
}

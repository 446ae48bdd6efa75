#include "cli/CliCommands.h"

#include "cli/CliParser.h"
#include "cli/GameNotes.h"
#include "cli/ItemCheck.h"
#include "cli/ItemDiff.h"
#include "cli/ItemDump.h"
#include "cli/ItemImageDocument.h"
#include "cli/ItemImport.h"
#include "framework/core/CArchive.h"
#include "framework/core/CDiskFile.h"
#include "framework/core/CDocument.h"
#include "framework/core/CMemFile.h"
#include "game/GameFolder.h"
#include "item/COrvandelDoc.h"

#include <cstdio>
#include <optional>

namespace {
using Json = ItemDump::Json;

// Sends the framework's file messages to err while a command runs, then back to stderr; with a
// file name, each message is prefixed by it (for commands over several files).
class ScopedErrorReporter {
public:
    explicit ScopedErrorReporter(std::ostream& err, const std::string* prefix = nullptr)
    {
        CDocument::SetErrorReporter([&err, prefix](const std::string& message) {
            if (prefix != nullptr)
                err << *prefix << ": ";
            err << message << '\n';
        });
    }
    ~ScopedErrorReporter()
    {
        CDocument::SetErrorReporter(
            [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
    }
    ScopedErrorReporter(const ScopedErrorReporter&) = delete;
    ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;
};

// The whole content of a regular file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::string& path)
{
    CDiskFile file;
    if (!file.Open(path, CDiskFile::Mode::Read))
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    try {
        std::uint8_t buffer[65536];
        for (;;) {
            const std::size_t got = file.Read(buffer, sizeof buffer);
            if (got == 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return bytes;
}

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

// Loads bytes into doc as Open does, from memory, so that the bytes judged are the bytes loaded.
bool LoadFromBytes(COrvandelDoc& doc, const std::vector<std::uint8_t>& bytes)
{
    doc.DeleteContents();
    if (bytes.empty())
        return true;
    try {
        CMemFile file(bytes);
        CArchive ar(file, CArchive::load);
        doc.Serialize(ar);
    } catch (const std::exception&) {
        doc.DeleteContents();
        return false;
    }
    return true;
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
    std::optional<GameNotes> game;
    if (!call.game.empty()) {
        GameFolder::OpenResult opened = GameFolder::Open(call.game);
        if (!opened.game) {
            const bool usage = opened.failure != GameFolder::Failure::Damaged;
            err << (usage ? CliParser::UsageErrorMessage(command, "--game: " + opened.reason)
                          : opened.reason + '\n');
            return usage ? BadUsage : FileError;
        }
        game.emplace(std::move(opened.game));
    }
    const GameNotes* notes = game ? &*game : nullptr;
    if (command == "roundtrip")
        return RoundTrip(operands[0], operands[1], err);
    if (command == "dump")
        return Dump(operands[0], call.json, out, err, notes);
    if (command == "import")
        return Import(operands[0], operands[1], err);
    if (command == "check")
        return Check(operands, call.json, out, err, notes);
    if (command == "diff")
        return Diff(operands[0], operands[1], call.json, out, err);
    return Normalize(operands, out, err);
}

int CliCommands::RoundTrip(const std::string& in, const std::string& outPath, std::ostream& err)
{
    ScopedErrorReporter reporter(err);
    COrvandelDoc doc;
    if (!doc.OnOpenDocument(in))
        return FileError;
    if (!doc.OnSaveDocument(outPath))
        return FileError;
    return Success;
}

int CliCommands::Dump(const std::string& path, bool json, std::ostream& out, std::ostream& err,
                      const GameNotes* game)
{
    ScopedErrorReporter reporter(err);
    COrvandelDoc doc;
    if (!doc.OnOpenDocument(path))
        return FileError;
    if (json)
        out << ItemDump::ToJson(doc).dump(2, ' ', false) << '\n';
    else
        ItemDump::WriteText(doc, out, game);
    return Finish(out, err, Success);
}

int CliCommands::Import(const std::string& jsonPath, const std::string& outPath, std::ostream& err)
{
    const auto text = ReadWhole(jsonPath);
    if (!text) {
        err << jsonPath << ": cannot be opened or read\n";
        return FileError;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ItemImport::FromText(std::string(text->begin(), text->end()));
    } catch (const ImportError& e) {
        err << jsonPath << ": " << e.what() << '\n';
        return FileError;
    } catch (const std::exception& e) {
        // Out of memory, or a check the import lacks: still a refusal, never an abort.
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

int CliCommands::Check(const std::vector<std::string>& paths, bool json, std::ostream& out,
                       std::ostream& err, const GameNotes* game)
{
    int code = Success;
    Json files = Json::array();
    for (const std::string& path : paths) {
        Json entry = Json::object();
        entry["file"] = path;
        const auto bytes = ReadWhole(path);
        if (!bytes) {
            code = FileError;
            entry["error"] = AFX_IDP_FAILED_TO_OPEN_DOC;
            err << path << ": " << AFX_IDP_FAILED_TO_OPEN_DOC << '\n';
            files.push_back(std::move(entry));
            continue;
        }
        const std::vector<CheckFinding> findings = ItemCheck::Inspect(*bytes);
        // What the item names is judged on the records as the editor loads them; an item that
        // does not load has its findings above already.
        std::vector<GameFinding> gameFindings;
        COrvandelDoc doc;
        if (game && LoadFromBytes(doc, *bytes))
            gameFindings = game->Inspect(doc, path);
        if ((!findings.empty() || !gameFindings.empty()) && code == Success)
            code = Findings;
        entry["size"] = bytes->size();
        Json list = Json::array();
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
                out << path << ": " << f.record << '.' << f.field << " at offset " << f.offset
                    << ": " << f.message << '\n';
        }
        entry["findings"] = std::move(list);
        files.push_back(std::move(entry));
    }
    if (json) {
        Json root = Json::object();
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
    {
        ScopedErrorReporter reporter(err, &a);
        if (!docA.OnOpenDocument(a))
            return FileError;
    }
    {
        ScopedErrorReporter reporter(err, &b);
        if (!docB.OnOpenDocument(b))
            return FileError;
    }
    const std::vector<ItemDifference> differences = ItemDiff::Compare(docA, docB);
    if (json)
        out << ItemDiff::ToJson(differences).dump(2, ' ', false) << '\n';
    else
        out << ItemDiff::ToText(differences);
    return Finish(out, err, differences.empty() ? Success : Findings);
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
        const auto bytes = ReadWhole(path);
        if (!bytes) {
            err << path << ": " << AFX_IDP_FAILED_TO_OPEN_DOC << '\n';
            worsen(FileError);
            continue;
        }
        const std::vector<CheckFinding> findings = ItemCheck::Inspect(*bytes);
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
        const bool loaded = LoadFromBytes(doc, *bytes);
        const auto canonical = loaded ? SaveToBytes(doc) : std::nullopt;
        if (!canonical) {
            err << path << ": " << AFX_IDP_FAILED_TO_OPEN_DOC << '\n';
            worsen(FileError);
            continue;
        }
        if (*canonical == *bytes)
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
            what += f.kind == CheckFinding::Kind::TrailingBytes
                        ? std::to_string(*f.found) + " bytes after the last record dropped"
                        : f.record + '.' + f.field + ' ' + std::to_string(*f.found) + " -> " +
                              std::to_string(*f.expected);
        }
        out << "rewrote " << path << ": " << what << '\n';
    }
    return Finish(out, err, code);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/GameItemCommands.h"

#include "cli/CliCommands.h"
#include "cli/CliParser.h"
#include "cli/ItemFileReader.h"
#include "cli/NewFileWriter.h"
#include "framework/core/SafeFileWriter.h"
#include "game/GameFolder.h"
#include "game/GameItemCatalog.h"
#include "item/COrvandelDoc.h"
#include "record/ItemCondition.h"
#include "record/ItemDump.h"
#include "record/JsonArrayStream.h"

#include <optional>
#include <set>
#include <system_error>

namespace {

using Json = ItemDump::Json;

// A text in one tab-separated field: its control characters (tabs, line breaks) as spaces.
std::string FieldText(std::string text)
{
    // The cast keeps bytes from 0x80 up, negative where plain char is signed, from passing as
    // control characters; without it text outside ASCII would turn into spaces.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

Json TextOrNull(const GameFolder& game, std::int64_t ref)
{
    std::optional<std::string> text = game.StringText(ref);
    return text ? Json(*text) : Json(nullptr);
}

int Finish(std::ostream& out, std::ostream& err, int code)
{
    // Flushing first brings out a write error that buffered output could still hide; such an error
    // replaces whatever code the command had reached.
    out.flush();
    if (!out) {
        err << "Failed to write the output.\n";
        return CliCommands::FileError;
    }
    return code;
}

// The conditions of find, every one of which an item must meet; the same code judges the items
// of a game and the files given.
class ItemMatcher {
public:
    // Only the pointer to the strings is kept, so the game must outlive the matcher. It is null
    // when there is no string table.
    ItemMatcher(std::vector<ItemCondition> conditions, const GameFolder* strings)
        : m_conditions(std::move(conditions)), m_strings(strings)
    {
    }
    // Whether the bytes, loaded as the editor loads them, meet every condition; nothing and a
    // reason when they do not load.
    std::optional<bool> Matches(const std::vector<std::uint8_t>& bytes, std::string& failure)
    {
        // One document is loaded anew for each item, so what it holds belongs to the latest call
        // only. An empty failure text means the bytes loaded.
        failure = ItemFileReader::Load(m_doc, bytes);
        if (!failure.empty())
            return std::nullopt;
        // Stops at the first condition not met; with no conditions at all, an item that loads is a
        // match.
        for (const ItemCondition& c : m_conditions)
            if (!c.Matches(m_doc, m_strings))
                return false;
        return true;
    }

private:
    std::vector<ItemCondition> m_conditions;
    const GameFolder* m_strings;
    COrvandelDoc m_doc;
};

} // namespace

int GameItemCommands::List(const std::shared_ptr<const GameFolder>& game, bool json,
                           std::ostream& out, std::ostream& err)
{
    const GameItemCatalog catalog(game);
    const bool texts = game->HasStrings();
    int code = CliCommands::Success;
    JsonArrayStream list(out);
    const std::vector<GameItemCatalog::Entry>& entries = catalog.Entries();
    std::vector<GameItemCatalog::Summary> summaries;
    // All summaries are read before the first line is printed, because the name lookup wants every
    // reference at once. From here on summaries[i] belongs to entries[i].
    summaries.reserve(entries.size());
    for (const GameItemCatalog::Entry& e : entries)
        summaries.push_back(catalog.ReadSummary(e));
    // The text lines' names are looked up together: the table reads them in the order they lie.
    std::vector<std::optional<std::string>> names;
    if (texts && !json) {
        std::vector<std::int64_t> refs;
        refs.reserve(summaries.size());
        // Names are picked by entry index when the lines are printed, so an unread item must fill
        // its slot with -1; leaving it out would shift the later names onto the wrong items.
        for (const GameItemCatalog::Summary& s : summaries)
            refs.push_back(s.IsRead() ? s.identifiedName : -1);
        names = game->StringTexts(refs);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GameItemCatalog::Entry& e = entries[i];
        const GameItemCatalog::Summary& s = summaries[i];
        // An unreadable item turns the exit code into FileError but does not end the listing. Its
        // reason goes into its JSON object, or to err in text mode so that the lines on out keep
        // their columns.
        if (!s.IsRead()) {
            code = CliCommands::FileError;
            if (!json)
                err << e.name << ": " << s.reason << '\n';
        }
        if (json) {
            Json item = Json::object();
            item["name"] = e.name;
            item["where"] = e.where;
            if (s.IsRead()) {
                item["type"] = s.itemType;
                item["price"] = s.price;
                item["identifiedNameRef"] = s.identifiedName;
                item["unidentifiedNameRef"] = s.unidentifiedName;
                if (texts) {
                    item["identifiedName"] = TextOrNull(*game, s.identifiedName);
                    item["unidentifiedName"] = TextOrNull(*game, s.unidentifiedName);
                }
            } else {
                item["reason"] = s.reason;
            }
            list.Add(item);
            continue;
        }
        // Tabs are written even where a value is absent, so the columns stay aligned: with a
        // string table, an unreadable item gives name, where, an empty type and an empty text.
        out << e.name << '\t' << FieldText(e.where) << '\t';
        if (s.IsRead())
            out << s.itemType;
        if (texts) {
            out << '\t';
            if (s.IsRead() && i < names.size())
                out << FieldText(names[i].value_or(std::string()));
        }
        out << '\n';
    }
    if (json)
        list.Finish();
    return Finish(out, err, code);
}

int GameItemCommands::Extract(const std::shared_ptr<const GameFolder>& game,
                              const std::vector<std::string>& names, const std::string& folder,
                              bool force, std::ostream& out, std::ostream& err)
{
    // An empty folder means the current directory. The folder must already exist, and the overload
    // taking an error code reports a failed check as false instead of throwing.
    const std::filesystem::path dir =
        folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        err << dir.string() << ": no such folder\n";
        return CliCommands::FileError;
    }
    const GameItemCatalog catalog(game);
    int code = CliCommands::Success;
    // Keeps the worst outcome over all names: FileError replaces anything, while another code only
    // replaces Success. Findings followed by FileError ends as FileError, and so does the reverse
    // order.
    auto worsen = [&code](int c) {
        if (c == CliCommands::FileError || code == CliCommands::Success)
            code = c;
    };
    std::set<std::string> done;
    for (const std::string& name : names) {
        const GameItemCatalog::Entry* e = catalog.Find(name);
        if (!e) {
            err << name << ": the game has no such item\n";
            worsen(CliCommands::Findings);
            continue;
        }
        // Compares the catalog's own name, not the one typed, so that two requests leading to the
        // same entry write it once. Otherwise the second would meet the file just written and
        // report it as already existing.
        if (!done.insert(e->name).second)
            continue;
        // The name comes from the game's index and becomes part of the target path below, so it
        // has to be a plain file name before it is joined to the folder.
        if (!GameItemCatalog::IsFileName(e->name)) {
            err << e->name << ": the index gives it a name that is no file name\n";
            worsen(CliCommands::FileError);
            continue;
        }
        const ResourceLookup r = catalog.Read(*e);
        if (!r.IsFound()) {
            err << e->name << ": " << r.reason << '\n';
            worsen(CliCommands::FileError);
            continue;
        }
        const std::string target = (dir / (e->name + ".ITM")).string();
        if (force) {
            const SafeFileWriter::Result written = SafeFileWriter::Write(
                target, [&r](CFile& device) { device.Write(r.bytes.data(), r.bytes.size()); });
            if (!written) {
                err << target << ": cannot be written"
                    << (written.reason.empty() ? "" : ": " + written.reason) << '\n';
                worsen(CliCommands::FileError);
                continue;
            }
        } else {
            std::string error;
            // The continue statements in this switch act on the loop over names, so only Written,
            // which breaks, reaches the "wrote" line. An existing file counts as a finding, a
            // failed write as a file error.
            switch (NewFileWriter::Write(target, r.bytes, error)) {
            case NewFileWriter::Result::Written:
                break;
            case NewFileWriter::Result::Exists:
                err << target << ": exists, left as it is (--force writes over it)\n";
                worsen(CliCommands::Findings);
                continue;
            case NewFileWriter::Result::Failed:
                err << target << ": cannot be written: " << error << '\n';
                worsen(CliCommands::FileError);
                continue;
            }
        }
        out << "wrote " << target << '\n';
    }
    return Finish(out, err, code);
}

int GameItemCommands::Find(const std::shared_ptr<const GameFolder>& game,
                           const std::vector<std::string>& conditions,
                           const std::vector<std::string>& files, bool json, std::ostream& out,
                           std::ostream& err)
{
    // The game may be null when files are given; conditions are then parsed and matched without
    // strings. Parser and matcher must be told the same.
    const bool withStrings = game && game->HasStrings();
    std::vector<ItemCondition> parsed;
    for (const std::string& text : conditions) {
        std::string error;
        // All conditions are parsed before any item is read, so a faulty one ends the command
        // before any match is printed.
        std::optional<ItemCondition> c = ItemCondition::Parse(text, withStrings, error);
        if (!c) {
            err << CliParser::UsageErrorMessage("find", "--where: " + error);
            return CliCommands::BadUsage;
        }
        parsed.push_back(std::move(*c));
    }
    ItemMatcher matcher(std::move(parsed), withStrings ? game.get() : nullptr);
    bool unreadable = false;
    bool any = false;
    JsonArrayStream list(out);
    // A load failure is reported here and returned as no match, so callers just skip the item; the
    // unreadable flag carries it into the exit code.
    auto judge = [&](const std::string& label, const std::vector<std::uint8_t>& bytes) {
        std::string failure;
        const std::optional<bool> matches = matcher.Matches(bytes, failure);
        if (!matches) {
            err << label << ": " << failure << '\n';
            unreadable = true;
        }
        return matches.value_or(false);
    };

    // Given files take the place of the game's items: the game then serves only for its strings,
    // and its catalog is opened only when the list is empty.
    if (!files.empty()) {
        for (const std::string& path : files) {
            const ItemFileReader::Contents contents = ItemFileReader::Read(path);
            if (!contents.error.empty()) {
                err << path << ": " << contents.error << '\n';
                unreadable = true;
                continue;
            }
            // Only a warning: the item is still judged by the bytes that were read, and it can
            // match.
            if (contents.tooLarge)
                err << "warning: " << path << ": larger than any item can be; its records are "
                    << "read from the first " << ItemFileReader::kLargestItem << " bytes\n";
            if (!judge(path, contents.bytes))
                continue;
            any = true;
            if (json)
                list.Add(Json{{"file", path}});
            else
                out << path << '\n';
        }
    } else {
        const GameItemCatalog catalog(game);
        for (const GameItemCatalog::Entry& e : catalog.Entries()) {
            const ResourceLookup r = catalog.Read(e);
            if (!r.IsFound()) {
                err << e.name << ": " << r.reason << '\n';
                unreadable = true;
                continue;
            }
            if (!judge(e.name, r.bytes))
                continue;
            any = true;
            if (json)
                list.Add(Json{{"name", e.name}, {"where", e.where}});
            else
                out << e.name << '\n';
        }
    }
    if (json)
        list.Finish();
    // An unreadable item outweighs matches: with three matches and one failure the three are still
    // printed, but the code is FileError. Findings here means that nothing matched.
    const int code = unreadable ? CliCommands::FileError
                     : any      ? CliCommands::Success
                                : CliCommands::Findings;
    return Finish(out, err, code);
}

#include "cli/CliParser.h"

#include "OrvandelVersion.h"
#include "names/EffectFamily.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

// One command: its usage after the program name, the operands it takes (a last name ending in
// "..." takes one or more, in brackets none or more) and what its help says, one line per text
// line.
struct CommandEntry {
    const char* name;
    const char* synopsis;
    const char* operands;
    bool takesJson;
    const char* description;
    bool takesGame = false;
    bool takesReadResources = false;
    bool needsGame = false;
    bool takesWhere = false;  // --where EXPR, once or more
    bool writesFiles = false; // -o FOLDER and --force
};

constexpr CommandEntry kCommands[] = {
    {"dump", "dump [--json] [--game DIR] [--engine bg1|bg2|ee] FILE", "FILE", true,
     "print every field of every record of the item file\n"
     "FILE: one 'name = value' line per field, followed by\n"
     "'# name' where the editor's pages name the value, and\n"
     "what an effect's parameters and resource mean in the\n"
     "game family --engine names (bg1: Baldur's Gate, bg2:\n"
     "Baldur's Gate II, ee: the Enhanced Editions; without\n"
     "it, the family of the --game folder, else ee); with\n"
     "--json one JSON document that keeps every byte; with\n"
     "--game DIR, each string reference's text from the\n"
     "game's string table (text lines only: --json and\n"
     "--game together are refused)",
     true},
    {"import", "import ITEM.json OUT", "ITEM.json OUT", false,
     "write the item file OUT from a 'dump --json' document:\n"
     "the records come out byte for byte as listed; nothing\n"
     "is written when the document has an error"},
    {"check", "check [--json] [--game DIR [--read-resources]] [--engine bg1|bg2|ee] FILE...",
     "FILE...", true,
     "report what the editor's writer would change in each\n"
     "file (offsets, first effect indexes, bytes after the\n"
     "last record) and what does not match its counts (a\n"
     "truncated file, counts an item file cannot index, a\n"
     "file larger than any item can be, a signature or\n"
     "version other than \"ITM \" / \"V1  \"), and effect types\n"
     "the game family does not know (with --engine or --game);\n"
     "with --game DIR also icons, replacement items and the\n"
     "spells, items, EFF files and creatures effects need,\n"
     "found in none of the item's folders, the game's\n"
     "override/ and its archives, and string references past\n"
     "the end of the game's string table. That check reads the\n"
     "index and the folders' listings only, no archive, so\n"
     "chitin.key and the string table are enough;\n"
     "--read-resources also opens each icon and item named\n"
     "and reports a missing or damaged archive, a resource its\n"
     "archive lacks, and an icon that does not decode or is\n"
     "BAM V2",
     true, true},
    {"diff", "diff [--json] A B", "A B", true,
     "list the fields that differ between the items A and\n"
     "B, the abilities and effects added or removed, and\n"
     "whether bytes between or after the records differ"},
    {"normalize", "normalize FILE...", "FILE...", false,
     "rewrite each file in place in the layout the editor\n"
     "writes, only where that changes it, and print what was\n"
     "rewritten; truncated files, files the format cannot\n"
     "hold and files larger than any item are reported and\n"
     "left as they are"},
    {"roundtrip", "roundtrip IN OUT", "IN OUT", false,
     "open the item file IN and save it as OUT, as Open and\n"
     "Save As in the editor do"},
    {"list", "list --game DIR [--json]", "", true,
     "list the game's items sorted by name, a line each:\n"
     "name, where (override or the archive), item type\n"
     "and, with a string table, the identified name's\n"
     "text, separated by tabs (control characters in a\n"
     "text become spaces); an item that cannot be read has\n"
     "no type, its reason on standard error. --json adds\n"
     "price, unidentified name and such reasons. An item\n"
     "in override/ replaces the archived one of its name",
     true, false, true},
    {"extract", "extract --game DIR NAME... [-o FOLDER] [--force]", "NAME...", false,
     "write each named item of the game (any case, '.itm'\n"
     "optional), exactly as the game holds it, to\n"
     "FOLDER/NAME.ITM (default: the current folder); an\n"
     "existing file is left as it is unless --force; a\n"
     "name the game lacks is reported and the others are\n"
     "still written",
     true, false, true, false, true},
    {"find", "find [--game DIR] [--json] --where EXPR... [FILE...]", "[FILE...]", true,
     "print the items that meet every --where EXPR (give\n"
     "it once for each), one a line:\n"
     "the FILEs in the order given (their paths), or with\n"
     "--game and no FILE every item of the game (names,\n"
     "sorted); --json: [{\"file\"}] or [{\"name\", \"where\"}].\n"
     "EXPR is FIELD OP VALUE. FIELD as dump prints it,\n"
     "'[]' for any index: abilities[].effects[].type.\n"
     "OP one of = != < <= > >= and ~ (contains, any\n"
     "case). VALUE a number (16, 0x10), a text for names\n"
     "and codes, or a page's name for the value:\n"
     "header.itemType=Dagger. With [] an item matches\n"
     "when ANY index meets EXPR: abilities[].damageType!=0\n"
     "finds items with some ability whose damage type is\n"
     "not 0. With --game, string references compare as\n"
     "their texts for ~ and names:\n"
     "header.identifiedName~sword. An unknown FIELD is a\n"
     "usage error naming the nearest known fields",
     true, false, false, true},
};

constexpr const char* kProgram = "orvandel-cli";
constexpr const char* kProgramSynopsis = "COMMAND ARGUMENTS";
constexpr std::size_t kHelpColumn = 28;

const CommandEntry* FindCommand(const std::string& name)
{
    for (const CommandEntry& entry : kCommands)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

std::vector<std::string> Words(const char* text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

constexpr std::size_t kHelpWidth = 80;

// The words of text filled into lines of at most width characters; a word longer than that
// stands on a line of its own. Line breaks in the text are spaces, so a description is written
// once and always fits the terminal's 80 columns, whatever column it starts at.
std::vector<std::string> Wrapped(const char* text, std::size_t width)
{
    // Words part at single spaces and line breaks; a run of spaces ("V1  ") stays in its word.
    std::vector<std::string> words;
    bool glue = false;
    std::string flat(text);
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    std::istringstream in(flat);
    for (std::string token; std::getline(in, token, ' ');) {
        if (token.empty() && !words.empty()) {
            words.back() += ' ';
            glue = true;
        } else if (glue) {
            words.back() += ' ' + token;
            glue = false;
        } else if (!token.empty()) {
            words.push_back(token);
        }
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// "  diff [--json] A B         list the fields ...", the description's further lines indented to
// the same column.
void AppendHelpEntry(std::string& out, const std::string& left, const char* description)
{
    bool first = true;
    // A usage too long for the column stands on a line of its own.
    if (left.size() + 3 > kHelpColumn) {
        out += "  " + left + '\n';
        first = false;
    }
    for (const std::string& line : Wrapped(description, kHelpWidth - kHelpColumn)) {
        std::string lead = first ? "  " + left : std::string();
        lead.resize(std::max(kHelpColumn, lead.size() + 1), ' ');
        out += lead + line + '\n';
        first = false;
    }
}

// "Usage: orvandel-cli SYNOPSIS", broken between words into lines of at most 80 columns, the
// later ones indented under the synopsis.
std::string UsageLine(const CommandEntry* entry)
{
    constexpr std::size_t kWidth = 80;
    const std::string lead = std::string("Usage: ") + kProgram + ' ';
    std::string out = lead;
    std::size_t column = lead.size();
    bool first = true;
    for (const std::string& word : Words(entry ? entry->synopsis : kProgramSynopsis)) {
        if (!first && column + 1 + word.size() > kWidth) {
            out += '\n' + std::string(lead.size(), ' ');
            column = lead.size();
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out;
}

std::string Quoted(const std::string& word) { return '\'' + word + '\''; }

CliInvocation UsageError(const CommandEntry* entry, const std::string& what)
{
    CliInvocation result;
    result.action = CliInvocation::Action::UsageError;
    const std::string who = entry ? std::string(kProgram) + ' ' + entry->name : kProgram;
    result.message =
        who + ": " + what + '\n' + UsageLine(entry) + '\n' + "Run '" + who + " --help' for more.\n";
    return result;
}

// A word CLI11 could not place: an option nobody declared, or a command nobody knows.
std::string UnknownWord(const std::string& word, bool asCommand)
{
    if (!word.empty() && word[0] == '-')
        return "unknown option " + Quoted(word);
    return (asCommand ? "unknown command " : "unexpected argument ") + Quoted(word);
}

// What each command's own parser fills in.
struct CommandSlot {
    const CommandEntry* entry = nullptr;
    CLI::App* app = nullptr;
    bool help = false;
    std::vector<std::string> operands;
};

// The options of one command. Options that several commands share are declared here, once; one
// that may also come before the command word is declared on the program in Parse as well, bound
// to the same field of the invocation.
void AddCommandOptions(CLI::App& command, const CommandEntry& entry, CliInvocation& result)
{
    if (entry.takesJson)
        command.add_flag("--json", result.json, "print JSON");
    if (entry.takesGame)
        command.add_option("--game", result.game, "the game folder");
    // The commands that read effects: the game family they read them by.
    if (std::string_view(entry.name) == "dump" || std::string_view(entry.name) == "check")
        command.add_option("--engine", result.engine, "the game family: bg1, bg2 or ee");
    if (entry.takesReadResources)
        command.add_flag("--read-resources", result.readResources, "open what the item names");
    if (entry.takesWhere)
        command.add_option("--where", result.where, "a condition")
            ->expected(1)
            ->allow_extra_args(false)
            ->take_all();
    if (entry.writesFiles) {
        command.add_option("-o", result.outputFolder, "the folder to write to");
        command.add_flag("--force", result.force, "write over existing files");
    }
}

// "dump, check, list, extract and find": the commands that take --game.
std::string GameCommands()
{
    std::vector<std::string> names;
    for (const CommandEntry& entry : kCommands)
        if (entry.takesGame)
            names.emplace_back(entry.name);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

// Checks the operands against the command's operand names.
std::optional<CliInvocation> CheckOperands(const CommandEntry& entry,
                                           const std::vector<std::string>& operands)
{
    std::vector<std::string> names = Words(entry.operands);
    const bool variadic =
        !names.empty() && (names.back().ends_with("...") || names.back().ends_with("...]"));
    // A name in brackets may be left out.
    if (!names.empty() && names.back().starts_with('['))
        names.pop_back();
    if (operands.size() < names.size()) {
        std::string name = names[operands.size()];
        if (name.ends_with("..."))
            name.resize(name.size() - 3);
        return UsageError(&entry, "missing " + name);
    }
    if (!variadic && operands.size() > names.size())
        return UsageError(&entry, "unexpected argument " + Quoted(operands[names.size()]));
    return std::nullopt;
}

} // namespace

CliInvocation CliParser::Parse(const std::vector<std::string>& args)
{
    CliInvocation result;
    // Everything after the first "--" is an operand. Split here rather than in CLI11, which
    // hands the words after "--" back to the program once a command has its required operands.
    const auto mark = std::find(args.begin(), args.end(), "--");
    const std::vector<std::string> afterMark(mark == args.end() ? mark : mark + 1, args.end());

    CLI::App app("", kProgram);
    app.set_help_flag();
    app.allow_extras();
    app.require_subcommand(0, 1);
    bool help = false;
    bool version = false;
    std::string gameBefore; // --game before the command word
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    app.add_option("--game", gameBefore);

    std::vector<CommandSlot> slots(std::size(kCommands));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        CommandSlot& slot = slots[i];
        slot.entry = &kCommands[i];
        slot.app = app.add_subcommand(slot.entry->name);
        slot.app->set_help_flag();
        slot.app->allow_extras();
        slot.app->add_flag("-h,--help", slot.help);
        slot.app->add_option("operands", slot.operands)->expected(0, -1);
        AddCommandOptions(*slot.app, *slot.entry, result);
    }

    // CLI11 takes the words in reverse order.
    std::vector<std::string> reversed(std::make_reverse_iterator(mark), args.rend());
    std::optional<std::string> parseError;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        parseError = e.what();
    }

    CommandSlot* chosen = nullptr;
    for (CommandSlot& slot : slots)
        if (slot.app->parsed())
            chosen = &slot;
    const CommandEntry* entry = chosen ? chosen->entry : nullptr;

    if (help || version) {
        result.action = help ? CliInvocation::Action::Help : CliInvocation::Action::Version;
        result.message = help ? Help() : Version() + '\n';
        return result;
    }
    if (chosen && chosen->help) {
        result.action = CliInvocation::Action::Help;
        result.command = entry->name;
        result.message = CommandHelp(entry->name);
        return result;
    }
    if (!app.remaining().empty())
        return UsageError(entry, UnknownWord(app.remaining().front(), entry == nullptr));
    if (parseError)
        return UsageError(entry, *parseError);
    if (!chosen)
        return UsageError(nullptr,
                          mark == args.end() ? "no command given" : "no command given before '--'");
    if (!chosen->app->remaining().empty())
        return UsageError(entry, UnknownWord(chosen->app->remaining().front(), false));

    if (!gameBefore.empty()) {
        if (!entry->takesGame)
            return UsageError(entry, "--game is for " + GameCommands() + " only");
        if (!result.game.empty())
            return UsageError(entry, "--game given twice");
        result.game = gameBefore;
    }
    if (result.readResources && result.game.empty())
        return UsageError(entry, "--read-resources needs --game");
    if (result.json && !result.game.empty() && std::string_view(entry->name) == "dump")
        return UsageError(entry, "--game adds texts to the text dump only; it is refused with "
                                 "--json, whose document is read back by import");

    if (!result.engine.empty() && !EffectFamilyFromKeyword(result.engine))
        return UsageError(entry,
                          "--engine: " + Quoted(result.engine) + " is none of bg1, bg2 and ee");

    result.operands = std::move(chosen->operands);
    result.operands.insert(result.operands.end(), afterMark.begin(), afterMark.end());
    if (auto error = CheckOperands(*entry, result.operands))
        return *error;
    if (entry->needsGame && result.game.empty())
        return UsageError(entry, "missing --game DIR");
    if (entry->takesWhere && result.where.empty())
        return UsageError(entry, "missing --where EXPR");
    if (entry->takesWhere && result.operands.empty() && result.game.empty())
        return UsageError(entry, "no FILE and no --game DIR: nothing to look in");
    result.action = CliInvocation::Action::Run;
    result.command = entry->name;
    return result;
}

const std::string& CliParser::Help()
{
    static const std::string text = [] {
        std::string out = UsageLine(nullptr) + "\n\nCommands:\n";
        for (const CommandEntry& entry : kCommands)
            AppendHelpEntry(out, entry.synopsis, entry.description);
        AppendHelpEntry(out, "--help", "print this text; after a command, that command's usage");
        AppendHelpEntry(out, "--version", "print the program's name and version");
        out += "\n"
               "A '--' ends the options: every word after it is a file name.\n"
               "\n"
               "Exit status:\n"
               "  0  success; check: every file clean; diff: the items are equal; find: an\n"
               "     item matched\n"
               "  1  check: a finding; diff: a difference; normalize: a file refused;\n"
               "     extract: a name the game lacks, or a file left as it was; find: no\n"
               "     item matched\n"
               "  2  bad usage (find: also an EXPR that cannot be judged)\n"
               "  3  a file could not be opened, read or written, or an import document is\n"
               "     not a valid item; list, extract, find: a game item could not be read\n"
               "\n"
               "Examples:\n"
               "  orvandel-cli dump sw1h01.itm           every field, one line each\n"
               "  git config diff.itm.textconv \"orvandel-cli dump\"\n"
               "                                         readable 'git diff' of *.itm files\n"
               "  orvandel-cli check mod/itm/*.itm       a CI step: exit 1 on a finding\n"
               "  orvandel-cli diff old.itm new.itm      the fields that differ\n"
               "  orvandel-cli dump --json a.itm > a.json && orvandel-cli import a.json b.itm\n"
               "                                         edit as JSON, write it back\n"
               "  orvandel-cli find --game DIR --where 'abilities[].effects[].type=146'\n"
               "                                         the game's items casting a spell\n";
        return out;
    }();
    return text;
}

std::string CliParser::CommandHelp(const std::string& command)
{
    const CommandEntry* entry = FindCommand(command);
    if (entry == nullptr)
        return Help();
    std::string out = UsageLine(entry) + "\n\n";
    for (const std::string& line : Wrapped(entry->description, kHelpWidth - 2))
        out += "  " + line + '\n';
    return out;
}

std::string CliParser::UsageErrorMessage(const std::string& command, const std::string& what)
{
    return UsageError(FindCommand(command), what).message;
}

std::string CliParser::Version() { return std::string(kProgram) + ' ' + OrvandelVersion::kText; }

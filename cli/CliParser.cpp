// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliParser.h"

#include "OrvandelVersion.h"
#include "names/EffectFamily.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

// One command: its usage after the program name, the operands it takes (a last name ending in
// "..." takes one or more) and what its help says, one line per text line.
struct CommandEntry {
    const char* name;
    // Must begin with the command's name followed by a space: UsageLine looks for the space after
    // that word to find the column its further lines start at.
    const char* synopsis;
    // CheckOperands splits this at white space and counts the names. An empty text takes no
    // operand, and a last name in brackets may be left out. For a command with assignments set it
    // serves only the example in MisplacedOption, since Parse separates files and assignments
    // itself.
    const char* operands;
    // Wrapped turns the line breaks into spaces, so where the lines break here has no effect on
    // the output. Adjacent literals join without a gap, so each piece but the last has to end in a
    // line break or a space.
    const char* description;
    bool needsGame = false;   // --game DIR must be given
    bool needsWhere = false;  // --where EXPR must be given
    bool assignments = false; // the operands end in FIELD=VALUE words
    // How the program's help lists the command when its synopsis would not fit one line of the
    // list (the command's own help gives the whole synopsis).
    const char* listed = nullptr;
};

// The order matters in three places: Help lists the commands in it, Parse pairs slot i with entry
// i, and MisplacedOption takes the first command that accepts an option as its example. The
// trailing values are positional: needsGame, needsWhere, assignments, listed.
constexpr CommandEntry kCommands[] = {
    {"dump", "dump [--json] [-h] [--game DIR] [--engine bg1|bg2|ee] FILE...", "FILE...",
     "print every field of every record of each item file\n"
     "FILE: one 'name = value' line per field, followed by\n"
     "'# name' where the editor's pages name the value, and\n"
     "what an effect's parameters and resource mean in the\n"
     "game family --engine names (bg1: Baldur's Gate, bg2:\n"
     "Baldur's Gate II, ee: the Enhanced Editions; without\n"
     "it, the family of the --game folder, else ee); of\n"
     "many files each line starts with 'FILE:' unless -h;\n"
     "with --json one JSON document that keeps every byte\n"
     "(of many files one array of {\"file\", \"item\"}); with\n"
     "--game DIR, each string reference's text from the\n"
     "game's string table (text lines only: --json and\n"
     "--game together are refused)"},
    {"import", "import [--renumber] ITEM.json OUT", "ITEM.json OUT",
     "write the item file OUT from a 'dump --json'\n"
     "document: the records come out byte for byte as\n"
     "listed; nothing is written when the document has an\n"
     "error; with --renumber the counts, offsets and first\n"
     "effect indexes follow the records listed"},
    {"check",
     "check [--json] [--quiet] [--fail-on LEVEL] [--game DIR [--read-resources]] "
     "[--engine bg1|bg2|ee] FILE...",
     "FILE...",
     "report what the game reads otherwise than the file\n"
     "means (error: a truncated file, counts an item file\n"
     "cannot index, a file larger than any item can be, a\n"
     "signature or version other than \"ITM \" / \"V1  \",\n"
     "offsets that send the reading elsewhere), records in\n"
     "another order (warning), and what the editor's\n"
     "writer would change that the game never reads (note:\n"
     "offsets, first effect indexes, bytes after the last\n"
     "record), and effect types the game family does not\n"
     "know (warning; with --engine or --game); with --game\n"
     "DIR also icons, replacement items and the spells,\n"
     "items, EFF files and creatures effects need, found in\n"
     "none of the item's folders, the game's override/ and\n"
     "its archives (warning), and string references past\n"
     "the end of the game's string table (error). That\n"
     "check reads the index and the folders' listings only,\n"
     "no archive, so chitin.key and the string table are\n"
     "enough; --read-resources also opens each icon and\n"
     "item named and reports a missing or damaged archive,\n"
     "a resource its archive lacks, and an icon that does\n"
     "not decode or is BAM V2. --fail-on LEVEL (error,\n"
     "warning or note) sets the least severity that fails,\n"
     "--quiet prints only the findings that fail, --json\n"
     "prints them as one JSON document",
     false, false, false, "check [OPTIONS] FILE..."},
    {"diff", "diff [--json] A B", "A B",
     "list the fields that differ between the items A and\n"
     "B, the abilities and effects added, removed or moved\n"
     "(paired by what they hold), and whether bytes\n"
     "between or after the records differ"},
    {"normalize", "normalize FILE...", "FILE...",
     "rewrite each file in place in the layout the editor\n"
     "writes, only where that changes it, and print what was\n"
     "rewritten; truncated files, files the format cannot\n"
     "hold and files larger than any item are reported and\n"
     "left as they are"},
    {"roundtrip", "roundtrip IN OUT", "IN OUT",
     "open the item file IN and save it as OUT, as Open and\n"
     "Save As in the editor do"},
    {"list", "list --game DIR [--json]", "",
     "list the game's items sorted by name, a line each:\n"
     "name, where (override or the archive), item type\n"
     "and, with a string table, the identified name's\n"
     "text, separated by tabs (control characters in a\n"
     "text become spaces); an item that cannot be read has\n"
     "no type, its reason on standard error. --json adds\n"
     "price, unidentified name and such reasons. An item\n"
     "in override/ replaces the archived one of its name",
     true},
    {"extract", "extract --game DIR NAME... [-o FOLDER] [--force]", "NAME...",
     "write each named item of the game (any case, '.itm'\n"
     "optional), exactly as the game holds it, to\n"
     "FOLDER/NAME.ITM (default: the current folder); an\n"
     "existing file is left as it is unless --force; a\n"
     "name the game lacks is reported and the others are\n"
     "still written",
     true},
    {"find", "find [--game DIR] [--json] --where EXPR... [FILE...]", "[FILE...]",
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
     false, true},
    {"set", "set [--where EXPR]... [--dry-run] FILE... FIELD=VALUE...", "FILE... FIELD=VALUE...",
     "change fields of each item FILE and save it as the editor saves: FIELD as dump prints "
     "it, '[]' for every index (abilities[].speed=3, abilities[].effects[].probability=100); "
     "FIELD+=N and FIELD-=N add to or take from a number. Only the files that meet every "
     "--where EXPR (as find takes it) are changed. A value out of a field's range, or a file "
     "that cannot be read or changed, is reported and then no file is written. --dry-run "
     "prints the changes as diff does and writes nothing",
     false, false, true},
};

// The options of the commands: the name, the value it takes as the help names it (or none),
// the commands that take it, and whether it may also stand before the command word.
enum class OptionId {
    // These values select the case in Store and are no index into kOptions, whose order differs:
    // there --dry-run stands before -o. The collected counts and values are indexed by table
    // position instead.
    Json,
    NoFileNames,
    Game,
    Engine,
    ReadResources,
    Quiet,
    FailOn,
    Renumber,
    Where,
    OutputFolder,
    Force,
    DryRun
};
struct OptionEntry {
    OptionId id;
    const char* name;
    // A null value makes the option a flag, which AddOption counts; any other text makes it take
    // one word per occurrence and is shown in help and error texts.
    const char* value;
    // Names from kCommands, separated by spaces and spelled exactly alike, since Takes compares
    // whole words.
    const char* commands;
    bool beforeCommand = false;
};

// An option has to name at least one existing command, because MisplacedOption uses the first
// match without testing for none. The "-h" entry has to stay as well: Parse looks it up and
// dereferences the result.
constexpr OptionEntry kOptions[] = {
    {OptionId::Json, "--json", nullptr, "dump check diff list find"},
    {OptionId::NoFileNames, "-h", nullptr, "dump"},
    {OptionId::Game, "--game", "DIR", "dump check list extract find", true},
    {OptionId::Engine, "--engine", "bg1|bg2|ee", "dump check"},
    {OptionId::ReadResources, "--read-resources", nullptr, "check"},
    {OptionId::Quiet, "--quiet", nullptr, "check"},
    {OptionId::FailOn, "--fail-on", "LEVEL", "check"},
    {OptionId::Renumber, "--renumber", nullptr, "import"},
    {OptionId::Where, "--where", "EXPR", "find set"},
    {OptionId::DryRun, "--dry-run", nullptr, "set"},
    {OptionId::OutputFolder, "-o", "FOLDER", "extract"},
    {OptionId::Force, "--force", nullptr, "extract"},
};

// Store compares these exactly, case included, and its error text spells out the same three words,
// so a new level has to be added there too.
constexpr const char* kFailOnLevels[] = {"error", "warning", "note"};

constexpr const char* kProgram = "orvandel-cli";
constexpr const char* kProgramSynopsis = "COMMAND ARGUMENTS";
// Descriptions start after this many characters, which leaves 80 - 28 = 52 for their text.
constexpr std::size_t kHelpColumn = 28;

// The match is exact and case counts. Null means no such command, which UsageError and UsageLine
// accept as the program itself.
const CommandEntry* FindCommand(const std::string& name)
{
    for (const CommandEntry& entry : kCommands)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// Any run of white space separates words, so an empty text gives an empty list; CheckOperands
// relies on that for a command without operands.
std::vector<std::string> Words(const char* text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Whole words are compared rather than searching the text, so a command whose name is part of
// another's would not be mistaken for it.
bool Takes(const OptionEntry& option, const CommandEntry& command)
{
    const std::vector<std::string> names = Words(option.commands);
    return std::find(names.begin(), names.end(), command.name) != names.end();
}

// The name includes its dashes and must not carry a value: "--game=x" is not found, so callers cut
// the word at its '=' first.
const OptionEntry* FindOption(const std::string& name)
{
    for (const OptionEntry& option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

constexpr std::size_t kHelpWidth = 80;

// The words of text filled into lines of at most width characters; a word longer than that
// stands on a line of its own. Line breaks in the text are spaces, so a description is written
// once and always fits the terminal's 80 columns, whatever column it starts at.
std::vector<std::string> Wrapped(const char* text, std::size_t width)
{
    // Words part at single spaces and line breaks; a run of spaces ("V1  ") stays in its word.
    std::vector<std::string> words;
    // Set after an empty token, which getline yields between two adjacent spaces. For "V1  " in
    // quotes and a comma the tokens are "V1, an empty one and ", so the word first gains one
    // space, then another together with the closing quote, and both spaces survive.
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
        // The 1 is the space that would join the word to the line. An empty line takes its word
        // whatever the length, so a word wider than the limit neither gets lost nor leaves a blank
        // line before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            // A string that was moved from holds an unspecified value, so it is emptied before the
            // next word is added.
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
    // True while the usage still has to share a line with the start of the description. The 3 in
    // the test below is two leading blanks and at least one after the usage, so up to 25
    // characters fit: "diff [--json] A B" has 17 and shares the line, while "import [--renumber]
    // ITEM.json OUT" has 33 and does not.
    bool first = true;
    // A usage too long for the column stands on a line of its own, and one too long for the
    // terminal goes on, further indented, on the next.
    if (left.size() + 3 > kHelpColumn) {
        std::string line = "  ";
        for (const std::string& word : Words(left.c_str())) {
            // A continuation line starts as six blanks, so the first test makes it take at least
            // one word before it can be ended; a word too long for the terminal therefore causes
            // no empty line.
            if (line.size() > 6 && line.size() + 1 + word.size() > kHelpWidth) {
                out += line + '\n';
                line = "      ";
            }
            line += (line.back() == ' ' ? "" : " ") + word;
        }
        out += line + '\n';
        first = false;
    }
    for (const std::string& line : Wrapped(description, kHelpWidth - kHelpColumn)) {
        // Once the usage has been printed the lead is empty, and resizing fills it up to the
        // column. For "diff [--json] A B" the lead is 19 characters and gets 9 blanks, ending at
        // 28 like the lines below it.
        std::string lead = first ? "  " + left : std::string();
        lead.resize(std::max(kHelpColumn, lead.size() + 1), ' ');
        out += lead + line + '\n';
        first = false;
    }
}

// "Usage: orvandel-cli check [--json] ...", wrapped within 80 columns under the first option.
std::string UsageLine(const CommandEntry* entry)
{
    constexpr std::size_t kWidth = kHelpWidth;
    std::string line = std::string("Usage: ") + kProgram + ' ' +
                       (entry ? entry->synopsis : kProgramSynopsis);
    // The search starts at the command word, at 7 + 12 + 1 = 20, and finds the space behind it: 25
    // for check. Further lines get one blank more, 26, and so line up with the first option.
    // Without such a space nothing is wrapped.
    const std::size_t indent = line.find(' ', std::strlen("Usage: ") + std::strlen(kProgram) + 1);
    std::string out;
    while (line.size() > kWidth && indent != std::string::npos) {
        // A space at index 80 still counts, because the text before it is exactly 80 characters.
        // For check the last fitting space is at 74, after "[--game DIR", and the next line starts
        // with "[--read-resources]]".
        const std::size_t cut = line.rfind(' ', kWidth);
        // A cut inside the leading blanks would rebuild the same line and the loop would not end,
        // so a piece without a later space stays overlong.
        if (cut == std::string::npos || cut <= indent)
            break;
        out += line.substr(0, cut) + '\n';
        line = std::string(indent + 1, ' ') + line.substr(cut + 1);
    }
    // The last line has no line break; callers add what they need after it.
    return out + line;
}

std::string Quoted(const std::string& word) { return '\'' + word + '\''; }

CliInvocation UsageError(const CommandEntry* entry, const std::string& what)
{
    // Starts from a fresh invocation, so nothing that Parse had already stored goes along with the
    // error. With a null entry the message names the program alone; for diff it reads
    // "orvandel-cli diff: missing B", then the usage, then where to find the help.
    CliInvocation result;
    result.action = CliInvocation::Action::UsageError;
    const std::string who = entry ? std::string(kProgram) + ' ' + entry->name : kProgram;
    result.message =
        who + ": " + what + '\n' + UsageLine(entry) + '\n' + "Run '" + who + " --help' for more.\n";
    return result;
}

// "dump, check and diff"
std::string JoinedCommands(const OptionEntry& option)
{
    const std::vector<std::string> names = Words(option.commands);
    std::string out;
    // Nothing goes before the first name, " and " before the last and a comma before those
    // between, so "find set" becomes "find and set" without a comma.
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

// "--json is an option of dump, check and diff: orvandel-cli dump --json FILE..."; an option
// that the command takes but that stood before the command word says where it goes.
std::string MisplacedOption(const OptionEntry& option, const CommandEntry* command)
{
    // The command given serves as the example when it takes the option, which means the option
    // stood too early: "--json dump a.itm" is answered with "orvandel-cli dump --json FILE...".
    // Otherwise the first command in the table that takes it is shown, as for "import --json".
    const CommandEntry* example = command != nullptr && Takes(option, *command) ? command : nullptr;
    if (example == nullptr)
        for (const CommandEntry& entry : kCommands)
            if (Takes(option, entry)) {
                example = &entry;
                break;
            }
    std::string use = std::string(kProgram) + ' ' + example->name + ' ' + option.name;
    if (option.value != nullptr)
        use += std::string(" ") + option.value;
    use += std::string(" ") + example->operands;
    // The example is not null here, so a null command cannot be equal to it and gets the text
    // listing the option's commands.
    if (example == command)
        return std::string(option.name) + " goes after the command word: " + use;
    return std::string(option.name) + " is an option of " + JoinedCommands(option) + ": " + use;
}

// A word CLI11 could not place: an option nobody declared here, or a command nobody knows.
std::string UnknownWord(const std::string& word, bool asCommand, const CommandEntry* command)
{
    if (!word.empty() && word[0] == '-') {
        // The word is cut at '=' so that "--json=x" is still recognised as --json; without an '='
        // the whole word is looked up. A known option is thus explained as misplaced, and the word
        // counts as unknown only when the table lacks it.
        if (const OptionEntry* option = FindOption(word.substr(0, word.find('='))))
            return MisplacedOption(*option, command);
        return "unknown option " + Quoted(word);
    }
    return (asCommand ? "unknown command " : "unexpected argument ") + Quoted(word);
}

// Only for options that take a value: a null value text cannot be appended to a string. Parse
// clears its candidate when it is a flag, and Store calls this only once a value was collected.
std::string NeedsValue(const OptionEntry& option)
{
    return std::string(option.name) + " needs a value: " + option.name + ' ' + option.value;
}

// What each option of one parser collected: how often a flag was given, an option's values.
struct OptionValues {
    // Both lists have one place per kOptions entry, at the same index. They get their full size at
    // once because CLI11 keeps references to the elements, which growing a vector would
    // invalidate.
    std::vector<std::size_t> counts = std::vector<std::size_t>(std::size(kOptions), 0);
    std::vector<std::vector<std::string>> values =
        std::vector<std::vector<std::string>>(std::size(kOptions));
};

// What each command's own parser fills in.
struct CommandSlot {
    const CommandEntry* entry = nullptr;
    // Belongs to the parent CLI::App in Parse and is valid as long as that object lives.
    CLI::App* app = nullptr;
    bool help = false;
    std::vector<std::string> operands;
    OptionValues options;
};

// Binds one option to its place in the given storage. CLI11 writes there during the parse, so the
// storage must neither move nor be destroyed before that is over.
void AddOption(CLI::App& app, std::size_t index, OptionValues& into)
{
    const OptionEntry& option = kOptions[index];
    if (option.value == nullptr) {
        app.add_flag(option.name, into.counts[index]);
        return;
    }
    // One value per occurrence, every occurrence kept, so that a second one can be named.
    app.add_option(option.name, into.values[index])
        ->type_name(option.value)
        ->expected(1)
        ->allow_extra_args(false)
        ->take_all();
}

// Splits "--name=value" of an option that takes a value into two words, so that an empty value
// stays a value ("--game=" is an empty DIR, which is refused) rather than vanishing.
std::vector<std::string> SplitValues(std::vector<std::string>::const_iterator begin,
                                     std::vector<std::string>::const_iterator end)
{
    std::vector<std::string> out;
    for (auto it = begin; it != end; ++it) {
        // Only the first '=' parts the word, so "--where=header.price=5" becomes "--where" and
        // "header.price=5". FIELD=VALUE operands lack the leading dashes and pass unchanged, and
        // so does a flag written with '='.
        const std::size_t eq = it->find('=');
        const OptionEntry* option =
            it->starts_with("--") && eq != std::string::npos ? FindOption(it->substr(0, eq))
                                                             : nullptr;
        if (option != nullptr && option->value != nullptr) {
            out.push_back(it->substr(0, eq));
            out.push_back(it->substr(eq + 1));
        } else {
            out.push_back(*it);
        }
    }
    return out;
}

// Stores what one option collected into the invocation; returns a usage error's text or empty.
std::string Store(const OptionEntry& option, std::size_t count,
                  const std::vector<std::string>& values, CliInvocation& result)
{
    // --where may repeat, and --game has a test of its own below, because its second occurrence
    // can also come from the other side of the command word.
    if (values.size() > 1 && option.id != OptionId::Game && option.id != OptionId::Where)
        return std::string(option.name) + " given twice";
    // An option that was not given and one given an empty value both leave this empty, so the
    // cases below look at values.empty() to tell them apart.
    const std::string value = values.empty() ? std::string() : values.front();
    // A word that looks like an option is no value: "--game --json" lacks its folder.
    if (!values.empty() && value.size() > 1 && value[0] == '-')
        return NeedsValue(option);
    // Parse calls this twice for an option, first with what stood before the command word and then
    // with what came after it. Hence flags are combined with "or" and an absent value leaves the
    // stored one alone, so the second call does not undo the first.
    switch (option.id) {
    case OptionId::Json:
        result.json = result.json || count > 0;
        break;
    case OptionId::NoFileNames:
        result.noFileNames = result.noFileNames || count > 0;
        break;
    case OptionId::Quiet:
        result.quiet = result.quiet || count > 0;
        break;
    case OptionId::Renumber:
        result.renumber = result.renumber || count > 0;
        break;
    case OptionId::ReadResources:
        result.readResources = result.readResources || count > 0;
        break;
    case OptionId::Engine:
        if (values.empty())
            break;
        // The keyword is only tested here; the invocation keeps the text as given.
        if (!EffectFamilyFromKeyword(value))
            return "--engine: " + Quoted(value) + " is none of bg1, bg2 and ee";
        result.engine = value;
        break;
    case OptionId::Force:
        result.force = result.force || count > 0;
        break;
    case OptionId::DryRun:
        result.dryRun = result.dryRun || count > 0;
        break;
    case OptionId::Where:
        // Expressions are appended in the order given; the commands that take them require a file
        // to meet all of them.
        result.where.insert(result.where.end(), values.begin(), values.end());
        break;
    case OptionId::OutputFolder:
        if (!values.empty())
            result.outputFolder = value;
        break;
    case OptionId::Game:
        if (values.empty())
            break;
        // The first part catches two folders on the same side of the command word. The second
        // catches "--game A list --game B", where the earlier call has already stored A.
        if (values.size() > 1 || result.game)
            return "--game given twice";
        // Reached for "--game=", whose empty value SplitValues kept as a word of its own.
        if (value.empty())
            return "--game: DIR is empty; give the game folder";
        result.game = value;
        break;
    case OptionId::FailOn:
        if (values.empty())
            break;
        if (std::none_of(std::begin(kFailOnLevels), std::end(kFailOnLevels),
                         [&value](const char* level) { return value == level; }))
            return "--fail-on: LEVEL is " + Quoted(value) + "; give error, warning or note";
        result.failOn = value;
        break;
    }
    // An empty text is the sign of success, so an error above must not be worded as one.
    return {};
}

// Checks the operands against the command's operand names.
std::optional<CliInvocation> CheckOperands(const CommandEntry& entry,
                                           const std::vector<std::string>& operands)
{
    // Traced for diff with one operand: the names are A and B, one operand is fewer than two, and
    // the name at index 1 gives "missing B". For list there are no names and no "...", so the
    // first operand is already unexpected.
    std::vector<std::string> names = Words(entry.operands);
    // Determined before the bracketed name is dropped, since that name carries the dots. For find,
    // "[FILE...]" leaves no required name but keeps the count open upwards, so zero files pass and
    // so do many.
    const bool variadic =
        !names.empty() && (names.back().ends_with("...") || names.back().ends_with("...]"));
    // A name in brackets may be left out.
    if (!names.empty() && names.back().starts_with('['))
        names.pop_back();
    if (operands.size() < names.size()) {
        std::string name = names[operands.size()];
        // The message names a single operand, so "FILE..." is reported as "missing FILE".
        if (name.ends_with("..."))
            name.resize(name.size() - 3);
        return UsageError(&entry, "missing " + name);
    }
    if (!variadic && operands.size() > names.size())
        return UsageError(&entry, "unexpected argument " + Quoted(operands[names.size()]));
    // No value means the operands fit; otherwise the caller returns the finished usage error as it
    // is.
    return std::nullopt;
}

// "help" and "help COMMAND": the same texts as --help.
CliInvocation HelpCommand(const std::vector<std::string>& words)
{
    // Expects "help" itself as the first word, which Parse has checked, so the command is at index
    // 1. "help --help" gives the program's help, and a third word is refused before the command is
    // looked up.
    CliInvocation result;
    result.action = CliInvocation::Action::Help;
    if (words.size() == 1 || (words.size() == 2 && (words[1] == "--help" || words[1] == "-h"))) {
        result.message = CliParser::Help();
        return result;
    }
    if (words.size() > 2)
        return UsageError(nullptr, "unexpected argument " + Quoted(words[2]));
    if (FindCommand(words[1]) == nullptr)
        return UsageError(nullptr, "unknown command " + Quoted(words[1]));
    result.command = words[1];
    result.message = CliParser::CommandHelp(words[1]);
    return result;
}

} // namespace

CliInvocation CliParser::Parse(const std::vector<std::string>& args)
{
    CliInvocation result;
    // Everything after the first "--" is an operand. Split here rather than in CLI11, which
    // hands the words after "--" back to the program once a command has its required operands.
    const auto mark = std::find(args.begin(), args.end(), "--");
    // Without a "--" the mark is the end itself, and stepping past it would be invalid, so the
    // range then starts and ends there and is empty.
    const std::vector<std::string> afterMark(mark == args.end() ? mark : mark + 1, args.end());
    // Words after the mark are left out, so a file name that looks like "--game=x" is not split.
    const std::vector<std::string> words = SplitValues(args.begin(), mark);
    // Handled before CLI11 sees anything: help is not in kCommands and would be reported as an
    // unknown command.
    if (!words.empty() && words.front() == "help")
        return HelpCommand(words);
    // An option that needs a value and ends the options has none; CLI11 would only say so in
    // its own words.
    const OptionEntry* lacking = words.empty() ? nullptr : FindOption(words.back());
    // A flag may well be the last word, so only an option with a value stays a candidate. It
    // becomes an error further down only if the parse failed too.
    if (lacking != nullptr && lacking->value == nullptr)
        lacking = nullptr;

    CLI::App app("", kProgram);
    // Removes CLI11's own help flag, which would throw in order to show CLI11's text. The flags
    // added below only set a variable, and Parse answers them itself.
    app.set_help_flag();
    // Words CLI11 cannot place are collected in remaining() instead of raising an error, so
    // UnknownWord can explain them.
    app.allow_extras();
    // A missing command is allowed here and reported after the parse, in the program's own words;
    // more than one command is not accepted.
    app.require_subcommand(0, 1);
    bool help = false;
    bool version = false;
    OptionValues before; // options before the command word
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    // An option not meant for this place stays undeclared, so "--json dump a.itm" leaves --json
    // among the remaining words and MisplacedOption says where it goes.
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        if (kOptions[i].beforeCommand)
            AddOption(app, i, before);

    // Sized once and not grown afterwards, because CLI11 is given references to members of these
    // slots.
    std::vector<CommandSlot> slots(std::size(kCommands));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        CommandSlot& slot = slots[i];
        slot.entry = &kCommands[i];
        slot.app = app.add_subcommand(slot.entry->name);
        slot.app->set_help_flag();
        slot.app->allow_extras();
        // dump's -h leaves the file names out, as grep's does; its help is --help alone.
        const OptionEntry* shortH = FindOption("-h");
        // CLI11 refuses the same name twice in one parser. For dump, -h is added from kOptions in
        // the loop below, so the help flag must leave it out there.
        slot.app->add_flag(Takes(*shortH, *slot.entry) ? "--help" : "-h,--help", slot.help);
        // Any number is accepted, since the words after "--" are not known to CLI11. CheckOperands
        // counts both kinds together later.
        slot.app->add_option("operands", slot.operands)->expected(0, -1);
        for (std::size_t k = 0; k < std::size(kOptions); ++k)
            if (Takes(kOptions[k], *slot.entry))
                AddOption(*slot.app, k, slot.options);
    }

    // CLI11 takes the words in reverse order.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    // An error is kept rather than reported at once, because a request for help or a word that
    // could not be placed takes precedence over it.
    std::optional<std::string> parseError;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        parseError = e.what();
    }

    // Stays null when no command word was recognised; otherwise one slot can match, as at most one
    // command is accepted.
    CommandSlot* chosen = nullptr;
    for (CommandSlot& slot : slots)
        if (slot.app->parsed())
            chosen = &slot;
    const CommandEntry* entry = chosen ? chosen->entry : nullptr;

    // Comes before the error checks, so "--help" is answered even if other words are wrong; when
    // both flags are given, help wins over version.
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
    // These words belong to the program's own parser: they stood before a command word, or there
    // was none. Without a command the first is called an unknown command, as for "dmp a.itm".
    if (!app.remaining().empty())
        return UsageError(entry, UnknownWord(app.remaining().front(), entry == nullptr, entry));
    // Both conditions are needed. In "dump a.itm --fail-on" the last word takes a value, but dump
    // does not know it and raises no error, so it falls through to the check of dump's remaining
    // words and is explained as an option of check.
    if (lacking != nullptr && parseError)
        return UsageError(entry, NeedsValue(*lacking));
    if (parseError)
        return UsageError(entry, *parseError);
    // With "-- a.itm" the words after the mark were never searched for a command, and the second
    // text says so.
    if (!chosen)
        return UsageError(nullptr,
                          mark == args.end() ? "no command given" : "no command given before '--'");
    if (!chosen->app->remaining().empty())
        return UsageError(entry, UnknownWord(chosen->app->remaining().front(), false, entry));

    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        const OptionEntry& option = kOptions[i];
        // "--game DIR diff A B" parses, because the program's parser accepts --game, yet diff has
        // no use for it. The test looks at the values, so an option allowed before the command
        // must be one that takes a value.
        if (option.beforeCommand && !before.values[i].empty() && !Takes(option, *entry))
            return UsageError(entry, MisplacedOption(option, entry));
        // The order is what makes a --game after the command word the one refused as a second.
        // Options not allowed in front have empty entries in before, which store nothing.
        for (const OptionValues* from : {&before, &chosen->options}) {
            const std::string error = Store(option, from->counts[i], from->values[i], result);
            if (!error.empty())
                return UsageError(entry, error);
        }
    }

    result.operands = std::move(chosen->operands);
    // Words after "--" follow the other operands, which keeps the order typed, and they are not
    // examined as options, so a file named "--json" can be given.
    result.operands.insert(result.operands.end(), afterMark.begin(), afterMark.end());
    if (entry->assignments) {
        // The FIELD=VALUE words after the files; a file before them may hold an '='.
        auto first = result.operands.end();
        // Goes backwards and stops at the first word that is no assignment. In "a=b.itm x.itm
        // header.price=5" it stops at x.itm, so a=b.itm remains a file although it would pass as
        // an assignment by itself.
        while (first != result.operands.begin() && IsAssignment(*(first - 1)))
            --first;
        // Copied out before the erase, which removes the same range.
        result.assignments.assign(first, result.operands.end());
        result.operands.erase(first, result.operands.end());
        if (result.operands.empty())
            return UsageError(entry, "missing FILE");
        if (result.assignments.empty())
            return UsageError(entry, "missing FIELD=VALUE after the files");
    } else if (auto error = CheckOperands(*entry, result.operands)) {
        return *error;
    }
    // Tested after both sources were stored, so a folder given before the command word counts as
    // well.
    if (entry->needsGame && !result.game)
        return UsageError(entry, "missing --game DIR");
    if (result.readResources && !result.game)
        return UsageError(entry, "--read-resources needs --game");
    // The name is a plain character pointer, and comparing it through a string_view compares the
    // text rather than the address.
    if (result.json && result.game && std::string_view(entry->name) == "dump")
        return UsageError(entry, "--game adds texts to the text dump only; it is refused with "
                                 "--json, whose document is read back by import");
    if (entry->needsWhere && result.where.empty())
        return UsageError(entry, "missing --where EXPR");
    // The operands of find are optional, so CheckOperands lets an empty list pass and this case
    // needs a test of its own.
    if (entry->name == std::string("find") && result.operands.empty() && !result.game)
        return UsageError(entry, "no FILE and no --game DIR: nothing to look in");
    // Set last, once the checks above have passed; an invocation marked Run therefore has a known
    // command and fitting operands.
    result.action = CliInvocation::Action::Run;
    result.command = entry->name;
    return result;
}

const std::string& CliParser::Help()
{
    // Built at the first call and kept, so the reference returned stays valid and later calls cost
    // nothing.
    static const std::string text = [] {
        std::string out = UsageLine(nullptr) + "\n\nCommands:\n";
        // Uses the short form where an entry has one, as check does; CommandHelp still shows its
        // whole synopsis.
        for (const CommandEntry& entry : kCommands)
            AppendHelpEntry(out, entry.listed != nullptr ? entry.listed : entry.synopsis,
                            entry.description);
        AppendHelpEntry(out, "help [COMMAND]", "print this text, or that command's usage");
        AppendHelpEntry(out, "--help", "print this text; after a command, that command's usage");
        AppendHelpEntry(out, "--version", "print the program's name and version");
        out += "\n"
               "A '--' ends the options: every word after it is a file name. A FILE, A, B,\n"
               "IN or ITEM.json of '-' is standard input, an OUT of '-' standard output; a\n"
               "pipe is read up to the size of the largest item.\n"
               "\n"
               "Exit status:\n"
               "  0  success; check: no finding that fails; diff: the items are equal; find:\n"
               "     an item matched\n"
               "  1  check: a finding of the --fail-on severity or worse (error unless\n"
               "     told); diff: a difference; normalize: a file refused; extract: a name\n"
               "     the game lacks, or a file left as it was; find: no item matched\n"
               "  2  bad usage (find: also an EXPR that cannot be judged)\n"
               "  3  a file could not be opened, read or written, or an import document is\n"
               "     not a valid item; list, extract, find: a game item could not be read\n"
               "\n"
               "Examples:\n"
               "  orvandel-cli dump sw1h01.itm           every field, one line each\n"
               "  git config diff.itm.textconv \"orvandel-cli dump\"\n"
               "                                         readable 'git diff' of *.itm files\n"
               "  orvandel-cli check mod/itm/*.itm       a CI step: exit 1 on an error\n"
               "  orvandel-cli check --fail-on warning --game DIR mod/itm/*.itm\n"
               "                                         a stricter one: warnings fail too\n"
               "  orvandel-cli diff old.itm new.itm      the fields that differ\n"
               "  orvandel-cli dump --json a.itm > a.json && orvandel-cli import a.json b.itm\n"
               "                                         edit as JSON, write it back\n"
               "  orvandel-cli find --game DIR --where 'abilities[].effects[].type=146'\n"
               "                                         the game's items casting a spell\n"
               "  orvandel-cli set mod/itm/*.itm 'abilities[].speed=3'\n"
               "                                         one field of many items at once\n"
               "  orvandel-cli set --dry-run --where header.itemType=Dagger mod/itm/*.itm \\\n"
               "      header.price+=10                   what it would change, writing none\n";
        return out;
    }();
    return text;
}

// An unknown name gives the program's help instead of an error, so a caller that wants it refused
// has to look it up first, as HelpCommand does.
std::string CliParser::CommandHelp(const std::string& command)
{
    const CommandEntry* entry = FindCommand(command);
    if (entry == nullptr)
        return Help();
    std::string out = UsageLine(entry) + "\n\n";
    // The two columns taken off are the blanks put before each line, which leaves 78 for the text.
    for (const std::string& line : Wrapped(entry->description, kHelpWidth - 2))
        out += "  " + line + '\n';
    return out;
}

// Gives an error worded outside Parse the same form as those found in it. A name that is no
// command yields the program's own usage.
std::string CliParser::UsageErrorMessage(const std::string& command, const std::string& what)
{
    return UsageError(FindCommand(command), what).message;
}

// Tells FIELD=VALUE from a file name by the part before the first '=' alone; what follows is not
// looked at and may be empty. "mod/a=b.itm" is a file because of its slash, and "header.price>=5"
// is no assignment because of the '>'.
bool CliParser::IsAssignment(const std::string& operand)
{
    const std::size_t eq = operand.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    std::size_t end = eq;
    // In "header.price+=10" the '=' is at 13 and the '+' at 12, so the end moves to 12 and the
    // field checked is "header.price". For "+=5" it moves to 0, and the next test refuses a field
    // without a name.
    if (operand[end - 1] == '+' || operand[end - 1] == '-')
        --end;
    if (end == 0 || !std::isalpha(static_cast<unsigned char>(operand[0])))
        return false;
    return std::all_of(operand.begin(), operand.begin() + static_cast<std::ptrdiff_t>(end),
                       [](char c) {
                           // The cast is needed because these functions are undefined for negative
                           // values, which a plain char can hold for bytes above 127.
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
                                  c == '.' || c == '[' || c == ']';
                       });
}

// Has no line break at its end; Parse adds one for --version.
std::string CliParser::Version() { return std::string(kProgram) + ' ' + OrvandelVersion::kText; }

// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's --help and --version: which arguments they answer, and a failed write.
#include "app/EditorInfoOptions.h"

#include "OrvandelVersion.h"

#include <gtest/gtest.h>

#include <sstream>

// Drives EditorInfoOptions::Answer with argument lists and string streams in place of the console,
// so no window is needed. The result has four outcomes: no value lets the editor start, 0 means
// the requested text went to out, 1 means writing it failed, and 2 means the command line was
// refused with a message on err. The tests share no state.
TEST(EditorInfoOptions, AnswersHelpAndVersionAnywhereAndNothingElse)
{
    const std::string help = EditorInfoOptions::HelpText();
    const std::string version = std::string("orvandel ") + OrvandelVersion::kText + "\n";
    // Order counts when both are given: {"--version", "--help"} expects the version, so the first
    // one wins.
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> printed; // nothing: the editor starts
    } cases[] = {
        {{"--help"}, help},
        {{"-h"}, help},
        {{"--version"}, version},
        {{"item.itm", "--version"}, version},
        {{"-p", "item.itm", "--help"}, help},
        {{"--version", "--help"}, version},
        {{}, std::nullopt},
        {{"item.itm"}, std::nullopt},
        {{"-p", "item.itm"}, std::nullopt},
        {{"-pt", "item.itm", "Printer"}, std::nullopt},
        {{"--game", "bg2", "item.itm"}, std::nullopt},
        {{"--game=bg2"}, std::nullopt},
        {{"-P", "item.itm"}, std::nullopt},
        {{"-platform", "offscreen", "item.itm"}, std::nullopt},
        {{"--style=fusion", "-reverse"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // New streams for each case, because str() returns all that was written so far and would
        // carry one case's text into the next.
        std::ostringstream out;
        std::ostringstream err;
        const std::optional<int> code = EditorInfoOptions::Answer(c.args, out, err);
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(code.has_value(), c.printed.has_value());
        if (c.printed) {
            // An empty optional compares unequal to 0, so a missing answer fails here without
            // being dereferenced.
            EXPECT_EQ(code, 0);
            EXPECT_EQ(out.str(), *c.printed);
        } else {
            EXPECT_EQ(out.str(), "");
        }
    }
}

// A command line the editor cannot run is refused before any window, naming what is wrong; the
// toolkit's own options and values pass.
TEST(EditorInfoOptions, RefusesUnknownOptionsAndMissingValues)
{
    // A value left out and an empty one are told apart: {"--game"} just needs a folder, while
    // {"--game", ""} and {"--game="} both add "not an empty word".
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"-help"}, "unknown option '-help'"},
        {{"--versions"}, "unknown option '--versions'"},
        {{"item.itm", "-x"}, "unknown option '-x'"},
        {{"--game"}, "option '--game' needs a folder (DIR)"},
        {{"--game", ""}, "option '--game' needs a folder (DIR), not an empty word"},
        {{"--game="}, "option '--game' needs a folder (DIR), not an empty word"},
        {{"-p"}, "option '-p' needs FILE"},
        {{"-pt", "item.itm"}, "option '-pt' needs FILE and PRINTER"},
        {{"-style"}, "option '-style' needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(EditorInfoOptions::Answer(c.args, out, err), 2);
        // The refusal goes to err alone, so output piped to another program stays empty.
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "orvandel: " + c.problem +
                                 "\nUsage: orvandel [--game DIR] [FILE]\n"
                                 "Run 'orvandel --help' for more.\n");
    }
}

// Every option of the command line is in the usage, which the man page is made from.
TEST(EditorInfoOptions, HelpNamesEveryOption)
{
    const std::string help = EditorInfoOptions::HelpText();
    // The spaces are part of the match: "  -p FILE " cannot be found inside "  -pt FILE PRINTER ",
    // so each needs its own entry.
    for (const char* option : {"[--game DIR] [FILE]", "  --game DIR ", "  -p FILE ",
                               "  -pt FILE PRINTER ", "  -dde ", "--help ", "--version "}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // It fits a terminal of 80 columns and ends with examples.
    std::istringstream lines(help);
    // getline drops the newline, so the limit of 80 applies to the text alone; size() counts
    // bytes, so a non-ASCII character in UTF-8 would count more than once.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(help.find("\nExamples:\n"), std::string::npos);
}

TEST(EditorInfoOptions, FailedWriteIsAFailure)
{
    std::ostringstream out;
    std::ostringstream err;
    // With badbit set, every insertion fails, and the bit stays set until cleared, so both calls
    // below meet the same broken stream.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(EditorInfoOptions::Answer({"--version"}, out, err), 1);
    EXPECT_EQ(EditorInfoOptions::Answer({"--help"}, out, err), 1);
}

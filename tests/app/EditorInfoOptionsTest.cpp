// The editor's --help and --version: which arguments they answer, and a failed write.
#include "app/EditorInfoOptions.h"

#include "OrvandelVersion.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(EditorInfoOptions, AnswersHelpAndVersionAnywhereAndNothingElse)
{
    const std::string help = EditorInfoOptions::HelpText();
    const std::string version = std::string("orvandel ") + OrvandelVersion::kText + "\n";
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
        {{"-help"}, std::nullopt},
        {{"--versions"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::ostringstream out;
        const std::optional<int> code = EditorInfoOptions::Answer(c.args, out);
        EXPECT_EQ(code.has_value(), c.printed.has_value());
        if (c.printed) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(out.str(), *c.printed);
        } else {
            EXPECT_EQ(out.str(), "");
        }
    }
}

// Every option of the command line is in the usage, which the man page is made from.
TEST(EditorInfoOptions, HelpNamesEveryOption)
{
    const std::string help = EditorInfoOptions::HelpText();
    for (const char* option : {"[--game DIR] [FILE]", "  --game DIR ", "  -p FILE ",
                               "  -pt FILE PRINTER ", "  -dde ", "--help ", "--version "}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(EditorInfoOptions, FailedWriteIsAFailure)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(EditorInfoOptions::Answer({"--version"}, out), 1);
    EXPECT_EQ(EditorInfoOptions::Answer({"--help"}, out), 1);
}

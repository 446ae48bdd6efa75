// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorInfoOptions.h"

#include "OrvandelVersion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// The toolkit's own options, which it takes out of the command line itself; those of the first
// list take the next word as their value (also written "-style=NAME").
constexpr std::array<std::string_view, 13> kToolkitOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "title"};
constexpr std::array<std::string_view, 8> kToolkitFlags = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "qmljsdebugger", "name", "visual"};

bool Listed(auto& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

std::string Lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// What is wrong with the command line, or nothing. The editor's own options are those its
// command-line parser knows (-p, -pt and -dde in any case, --game DIR or --game=DIR).
std::string Problem(const std::vector<std::string>& args)
{
    std::size_t operands = 0;
    std::size_t operandsNeeded = 0;
    std::string needing; // the option that wants operands after it
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a[0] != '-') {
            ++operands;
            continue;
        }
        // The toolkit takes "--style" as "-style".
        const std::string_view word = std::string_view(a).substr(a.starts_with("--") ? 2 : 1);
        const std::string_view name = word.substr(0, word.find('='));
        if (a == "--game" || a.starts_with("--game=")) {
            if (a == "--game" && i + 1 >= args.size())
                return "option '--game' needs a folder (DIR)";
            if (a == "--game" ? args[i + 1].empty() : a.size() == 7)
                return "option '--game' needs a folder (DIR), not an empty word";
            i += a == "--game" ? 1 : 0;
            continue;
        }
        const std::string lowered = Lowered(std::string_view(a).substr(1));
        if (lowered == "p" || lowered == "pt") {
            operandsNeeded = lowered == "p" ? 1 : 2;
            needing = a;
            operands = 0;
            continue;
        }
        if (lowered == "dde")
            continue;
        if (Listed(kToolkitOptionsWithValue, name)) {
            if (name.size() == word.size()) {
                if (i + 1 >= args.size())
                    return "option '" + a + "' needs a value";
                ++i;
            }
            continue;
        }
        if (Listed(kToolkitFlags, name))
            continue;
        return "unknown option '" + a + "'";
    }
    if (operands < operandsNeeded)
        return "option '" + needing + "' needs " + (operandsNeeded == 1 ? "FILE" : "FILE and PRINTER");
    return {};
}

} // namespace

std::optional<int> EditorInfoOptions::Answer(const std::vector<std::string>& args,
                                             std::ostream& out, std::ostream& err)
{
    // The first of the two asked for wins, as in most programs.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            out << HelpText();
            out.flush();
            return out ? 0 : 1;
        }
        if (a == "--version") {
            out << VersionText();
            out.flush();
            return out ? 0 : 1;
        }
    }
    if (const std::string problem = Problem(args); !problem.empty()) {
        err << "orvandel: " << problem << "\n"
            << "Usage: orvandel [--game DIR] [FILE]\n"
            << "Run 'orvandel --help' for more.\n";
        return 2;
    }
    return std::nullopt;
}

const char* EditorInfoOptions::HelpText()
{
    return "Usage: orvandel [--game DIR] [FILE]\n"
           "  or:  orvandel -p FILE\n"
           "  or:  orvandel -pt FILE PRINTER\n"
           "Edit an item file (.itm) of Baldur's Gate on five tabbed pages: with FILE, open\n"
           "it; without, start with a new, empty item.\n"
           "\n"
           "Options:\n"
           "  --game DIR         show the texts and icons of the game in DIR on the pages,\n"
           "                     for this run only (File, Game Folder... keeps one)\n"
           "  -p FILE            print FILE on the default printer and exit\n"
           "  -pt FILE PRINTER   print FILE on the printer named PRINTER and exit\n"
           "  -dde               start with a new item, as without FILE\n"
           "  -h, --help         print this text and exit\n"
           "      --version      print the version and exit\n"
           "\n"
           "Qt's own options, such as -platform NAME and -style NAME, are also accepted.\n"
           "\n"
           "Exit status:\n"
           "  0  the editor was closed, or the file was printed\n"
           "  1  FILE could not be opened, or printing failed\n"
           "  2  an unknown option, or an option without its value\n"
           "\n"
           "Examples:\n"
           "  orvandel sw1h01.itm                     open an item file\n"
           "  orvandel --game ~/games/bg2ee a.itm     with the game's texts and icons\n"
           "  orvandel -p sw1h01.itm                  print it on the default printer\n";
}

std::string EditorInfoOptions::VersionText()
{
    return std::string("orvandel ") + OrvandelVersion::kText + '\n';
}

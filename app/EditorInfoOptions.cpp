#include "app/EditorInfoOptions.h"

#include "OrvandelVersion.h"

std::optional<int> EditorInfoOptions::Answer(const std::vector<std::string>& args,
                                             std::ostream& out)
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
    return std::nullopt;
}

const char* EditorInfoOptions::HelpText()
{
    return "Usage: orvandel [--game DIR] [FILE]\n"
           "  or:  orvandel -p FILE\n"
           "  or:  orvandel -pt FILE PRINTER\n"
           "Edit an item file (.itm) of Baldur's Gate on five tabbed pages: with FILE, open it;\n"
           "without, start with a new, empty item.\n"
           "\n"
           "Options:\n"
           "  --game DIR         show the texts and icons of the game installed in DIR on the\n"
           "                     pages, for this run only (File, Game Folder... keeps one)\n"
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
           "  1  FILE could not be opened, or printing failed\n";
}

std::string EditorInfoOptions::VersionText()
{
    return std::string("orvandel ") + OrvandelVersion::kText + '\n';
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Answers --help and --version of the editor, and refuses a command line it cannot run, before
// any window system is touched, so that they work without a display (man page generation,
// package checks, a terminal over ssh).
class EditorInfoOptions {
public:
    // With --help, -h or --version among args (without the program's name): prints the answer
    // to out and returns the exit code. With an unknown option or an option without its value:
    // prints what is wrong and the usage to err and returns 2. Otherwise nothing: the editor
    // starts.
    static std::optional<int> Answer(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err);

    static const char* HelpText();
    static std::string VersionText();
};

#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Answers --help and --version of the editor before any window system is touched, so that they
// work without a display (man page generation, package checks, a terminal over ssh).
class EditorInfoOptions {
public:
    // With --help, -h or --version among args (without the program's name): prints the answer
    // to out and returns the exit code; otherwise nothing.
    static std::optional<int> Answer(const std::vector<std::string>& args, std::ostream& out);

    static const char* HelpText();
    static std::string VersionText();
};

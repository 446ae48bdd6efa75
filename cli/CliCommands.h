#pragma once

#include <ostream>
#include <string>
#include <vector>

// The commands of orvandel-cli, run on an argument list with the output streams given, so that
// tests drive them without a process.
class CliCommands {
public:
    enum ExitCode { Success = 0, Reserved = 1, BadUsage = 2, FileError = 3 };

    // args excludes the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static const char* Usage();

    // Open followed by Save As: the item comes out in the layout the editor writes.
    static int RoundTrip(const std::string& in, const std::string& outPath, std::ostream& err);
    static int Dump(const std::string& path, bool json, std::ostream& out, std::ostream& err);
};

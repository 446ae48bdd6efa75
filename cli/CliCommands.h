// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The commands of orvandel-cli, run on an argument list with the streams given, so that tests
// drive them without a process.
class CliCommands {
public:
    // Findings: check found something that fails, diff found a difference, normalize refused a
    // file.
    enum ExitCode { Success = 0, Findings = 1, BadUsage = 2, FileError = 3 };

    // args excludes the program name; standard input is std::cin.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

    // The whole help text.
    static const std::string& Usage();
};

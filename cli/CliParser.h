// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// What one orvandel-cli command line asks for, as CliParser understood it.
struct CliInvocation {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::UsageError;
    std::string command; // "dump", "check", ...; empty for the program's own help and version
    bool json = false;
    bool noFileNames = false;        // dump -h: no "FILE:" before the lines of many files
    std::optional<std::string> game; // --game DIR, before or after the command word
    std::string engine;              // --engine bg1|bg2|ee (dump and check), checked; or empty
    bool readResources = false;      // check --read-resources: open each resource named
    bool quiet = false;              // check --quiet: only what fails
    std::string failOn = "error";    // check --fail-on LEVEL: error, warning or note
    bool renumber = false;           // import --renumber
    bool dryRun = false;             // set --dry-run
    std::vector<std::string> where;  // find and set: each --where EXPR, in the order given
    std::string outputFolder;        // extract: -o FOLDER, or empty for the current folder
    bool force = false;              // extract: --force, write over existing files
    std::vector<std::string> operands;
    std::vector<std::string> assignments; // set: the FIELD=VALUE operands after the files
    // For UsageError: the error line, then the usage line of the command (or of the program),
    // then where the full help is. For Help: the text to print.
    std::string message;
};

// Turns orvandel-cli's argument list into a command, its options and its operands with CLI11,
// and holds the texts of the program's help and of each command's usage.
class CliParser {
public:
    // args excludes the program name.
    static CliInvocation Parse(const std::vector<std::string>& args);

    // The whole help: every command, its usage and the exit statuses.
    static const std::string& Help();
    // "Usage: orvandel-cli dump [--json] FILE" and what the command does.
    static std::string CommandHelp(const std::string& command);
    // "orvandel-cli VERSION" with the project's version.
    static std::string Version();
    // The message of a usage error found after parsing (a --game folder that is no game): the
    // error line, the command's usage line and where the full help is.
    static std::string UsageErrorMessage(const std::string& command, const std::string& what);
    // Whether an operand of set is a FIELD=VALUE (or FIELD+=VALUE, FIELD-=VALUE) rather than a
    // file: a field path, then the operator.
    static bool IsAssignment(const std::string& operand);
};

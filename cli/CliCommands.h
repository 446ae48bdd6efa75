#pragma once

#include "names/EffectFamily.h"

#include <optional>

#include <ostream>
#include <string>
#include <vector>

// The commands of orvandel-cli, run on an argument list with the output streams given, so that
// tests drive them without a process.
class GameNotes;

class CliCommands {
public:
    // Findings: check found something, diff found a difference, normalize refused a file.
    enum ExitCode { Success = 0, Findings = 1, BadUsage = 2, FileError = 3 };

    // args excludes the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The whole help text.
    static const std::string& Usage();

    // Open followed by Save As: the item comes out in the layout the editor writes.
    static int RoundTrip(const std::string& in, const std::string& outPath, std::ostream& err);
    // With a game (--game DIR), dump shows string texts and check also reports what the item
    // names that the game and the item's folders lack.
    static int Dump(const std::string& path, bool json, EffectFamily family, std::ostream& out,
                    std::ostream& err, const GameNotes* game = nullptr);
    // The inverse of dump --json: nothing is written unless the whole document is valid.
    static int Import(const std::string& jsonPath, const std::string& outPath, std::ostream& err);
    // Effect types the family does not know are reported only when a family is chosen.
    static int Check(const std::vector<std::string>& paths, bool json,
                     std::optional<EffectFamily> family, std::ostream& out, std::ostream& err,
                     const GameNotes* game = nullptr);
    static int Diff(const std::string& a, const std::string& b, bool json, std::ostream& out,
                    std::ostream& err);
    static int Normalize(const std::vector<std::string>& paths, std::ostream& out,
                         std::ostream& err);
};

#pragma once

#include "ItemTestSupport.h"

#include "cli/CliCommands.h"

#include <sstream>
#include <string>
#include <vector>

// Runs orvandel-cli commands in process with captured streams, for the CLI tests.
namespace clitest {

struct Result {
    int code;
    std::string out;
    std::string err;
};

inline Result RunCli(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    int code = CliCommands::Run(args, out, err);
    return {code, out.str(), err.str()};
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The records of a document in file order, without the trailing bytes a file may have had:
// what dump shows and import writes.
inline itemtest::ByteVec LoadedRecords(COrvandelDoc& doc)
{
    itemtest::ByteVec out;
    itemtest::Append(out, doc.GetHeader());
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        itemtest::Append(out, doc.GetAbility(i));
    for (int j = 0; j < doc.GetEquippedEffectCount(); ++j)
        itemtest::Append(out, doc.GetEquippedEffect(j));
    for (int i = 0; i < doc.GetAbilityCount(); ++i)
        for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j)
            itemtest::Append(out, doc.GetAbilityEffect(i, j));
    return out;
}

} // namespace clitest

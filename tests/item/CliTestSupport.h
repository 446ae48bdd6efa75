// SPDX-License-Identifier: GPL-3.0-or-later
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

// The same with input as standard input.
inline Result RunCli(const std::vector<std::string>& args, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = CliCommands::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

inline std::string AsText(const itemtest::ByteVec& bytes) { return {bytes.begin(), bytes.end()}; }

// One equipped effect and two abilities, the first with two effects, the second with one:
// 114 + 2 x 56 + 4 x 48 = 418 bytes in the writer's layout.
inline itemtest::RawItem BaseItem()
{
    using namespace itemtest;
    RawItem item;
    item.abilities = {Patterned<ItemAbility>(1), Patterned<ItemAbility>(2)};
    item.equipped = {Patterned<ItemEffect>(3)};
    item.abilityEffects = {{Patterned<ItemEffect>(4), Patterned<ItemEffect>(5)},
                           {Patterned<ItemEffect>(6)}};
    item.Canonicalize();
    return item;
}

// The header and two empty abilities of an item whose counts claim 65535 equipped effects and one
// effect of the first ability: the second ability's first effect index would be 65536, which an
// item file cannot hold. The effect records themselves are not in the bytes.
inline itemtest::RawItem UnindexableItem()
{
    using namespace itemtest;
    RawItem item;
    item.abilities = {ItemAbility{}, ItemAbility{}};
    item.abilityEffects = {{}, {}};
    item.Canonicalize();
    item.header.equippedEffectCount = static_cast<std::uint16_t>(65535);
    item.abilities[0].effectCount = static_cast<std::uint16_t>(1);
    return item;
}

// The built program's argument vector for exec: its path, then args, then a null pointer. Made
// before a fork, so that the child has nothing to allocate.
class ProgramArgv {
public:
    explicit ProgramArgv(const std::vector<std::string>& args) : m_args{ORVANDEL_CLI_PATH}
    {
        m_args.insert(m_args.end(), args.begin(), args.end());
        m_pointers.reserve(m_args.size() + 1);
        for (std::string& a : m_args)
            m_pointers.push_back(a.data());
        m_pointers.push_back(nullptr);
    }
    // The pointers lead into this object's strings.
    ProgramArgv(const ProgramArgv&) = delete;
    ProgramArgv& operator=(const ProgramArgv&) = delete;
    const char* Path() const { return m_pointers[0]; }
    char* const* Data() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_pointers;
};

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

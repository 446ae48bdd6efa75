// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class GameFolder;

// The commands of orvandel-cli over a game's own items: list them, extract them as files, and
// find the items (of the game or given as files, read by one code path) that meet conditions.
class GameItemCommands {
public:
    // One line per item, sorted by name: name, where, type and, with a string table, the
    // identified name's text, tab-separated; or a JSON array with the price, the unidentified
    // name and the reason of an item that cannot be read.
    static int List(const std::shared_ptr<const GameFolder>& game, bool json, std::ostream& out,
                    std::ostream& err);
    // Writes each named item to folder/NAME.ITM, never over an existing file unless force.
    static int Extract(const std::shared_ptr<const GameFolder>& game,
                       const std::vector<std::string>& names, const std::string& folder, bool force,
                       std::ostream& out, std::ostream& err);
    // The files, or with none every item of the game, that meet every condition.
    static int Find(const std::shared_ptr<const GameFolder>& game,
                    const std::vector<std::string>& conditions,
                    const std::vector<std::string>& files, bool json, std::ostream& out,
                    std::ostream& err);
};

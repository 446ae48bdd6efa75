// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class CliIo;

// orvandel-cli set: changes fields of many item files at once ("abilities[].speed=3",
// "header.price+=10"), in the files that meet every --where condition. Every file is read and
// changed in memory first; only when none fails is any written, each as the editor saves.
class SetCommand {
public:
    static int Run(CliIo& io, const std::vector<std::string>& files,
                   const std::vector<std::string>& assignments,
                   const std::vector<std::string>& conditions, bool dryRun);
};

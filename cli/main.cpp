// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommands.h"

#include <iostream>
#include <string>
#include <vector>

// Hands the arguments after the program name to CliCommands::Run and returns its status.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return CliCommands::Run(args, std::cout, std::cerr);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a file that must not exist yet, whole or not at all: the bytes go to a temporary file
// beside it that is then linked to the name, so that a file which appears meanwhile is never
// written over and a failed write leaves nothing behind.
class NewFileWriter {
public:
    enum class Result : std::uint8_t { Written, Exists, Failed };

    // error says why on Failed ("permission denied", "no such folder").
    static Result Write(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        std::string& error);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ItemFileReader.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The streams one orvandel-cli command runs with, and how it reads and names its files: a
// name of "-" is standard input (or standard output where the command writes).
class CliIo {
public:
    CliIo(std::istream& in, std::ostream& out, std::ostream& err) : m_in(in), m_out(out), m_err(err)
    {
    }

    std::ostream& Out() { return m_out; }
    std::ostream& Err() { return m_err; }

    static bool IsStandard(const std::string& path) { return path == "-"; }
    // The name messages and output give a file: "(standard input)" for "-".
    static std::string InputName(const std::string& path);
    static std::string OutputName(const std::string& path);

    // Reads the file, or standard input for "-", up to limit bytes.
    ItemFileReader::Contents Read(const std::string& path,
                                  std::size_t limit = ItemFileReader::kLargestItem);
    // Writes bytes to standard output; false when it fails.
    bool WriteOut(const std::vector<std::uint8_t>& bytes);

    // "PATH: Failed to open document: no such file": the editor's message, and why.
    void ReportOpenFailure(const std::string& path, const std::string& reason);

private:
    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
};

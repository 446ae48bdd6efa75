// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/GameFileWriter.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// Helpers shared by the game-data tests: a fresh folder per test and a few ready-made resources.
namespace gametest {

using Bytes = GameFileWriter::Bytes;
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "orvandel-game-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// A BAM of one w x h raw frame filled with palette index `fill`; palette entry 1 is `colour`.
inline Bytes SolidBam(int w, int h, std::uint8_t fill, std::uint32_t colour = 0xFF102030)
{
    GameFileWriter::Bam bam;
    bam.palette = {0x0000FF00, colour};
    GameFileWriter::Frame f;
    f.width = w;
    f.height = h;
    f.indexes.assign(static_cast<std::size_t>(w * h), fill);
    bam.frames.push_back(f);
    bam.cycles = {{0}};
    return GameFileWriter::BamV1(bam);
}

// Bytes that say which place they came from.
inline Bytes Tagged(const std::string& tag) { return Bytes(tag.begin(), tag.end()); }

inline std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

} // namespace gametest

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CArchive.h"
#include "framework/core/CMemFile.h"
#include "item/COrvandelDoc.h"
#include "item/ItemRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Small helpers shared by the item tests: raw files built record by record, and loads and
// saves through the archive over a memory device.
namespace itemtest {

using ByteVec = std::vector<std::uint8_t>;

inline ItemHeader EmptyHeader()
{
    ItemHeader h{};
    std::memcpy(h.signature.bytes, "ITM ", 4);
    std::memcpy(h.version.bytes, "V1  ", 4);
    return h;
}

template <typename Record>
void Append(ByteVec& out, const Record& r)
{
    const std::uint8_t* p = RecordBytes(r);
    out.insert(out.end(), p, p + sizeof(Record));
}

// A record whose every byte is distinct from its neighbours' and from other seeds', so that a
// misplaced or dropped byte shows.
template <typename Record>
Record Patterned(std::uint8_t seed)
{
    Record r{};
    std::uint8_t* p = RecordBytes(r);
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        p[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + 1);
    return r;
}

// Loads bytes into doc as the framework would after emptying it.
inline void Load(COrvandelDoc& doc, const ByteVec& bytes)
{
    doc.DeleteContents();
    CMemFile file(bytes);
    CArchive ar(file, CArchive::load);
    doc.Serialize(ar);
}

inline ByteVec Save(COrvandelDoc& doc)
{
    CMemFile file;
    CArchive ar(file, CArchive::store);
    doc.Serialize(ar);
    ar.Flush();
    return file.Data();
}

inline ByteVec ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteVec(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const ByteVec& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t U32At(const ByteVec& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

inline std::uint16_t U16At(const ByteVec& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

inline void Put16(ByteVec& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(ByteVec& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The header and ability table of the largest item the format can hold: 65535 abilities, the
// first and the last with 65535 effects each, so that the last one's first effect index is 65535
// and every list and index is at its limit. The effect records are not in it: loaded, they read
// as zero, and a save then writes the item in full (about 10 MB).
inline ByteVec LargestItemTables()
{
    ByteVec file(kHeaderSize + kAbilitySize * 65535, 0);
    const ItemHeader header = EmptyHeader();
    std::copy(RecordBytes(header), RecordBytes(header) + kHeaderSize, file.begin());
    Put16(file, 0x68, 65535);
    Put16(file, kHeaderSize + 0x1E, 65535);
    Put16(file, kHeaderSize + kAbilitySize * 65534 + 0x1E, 65535);
    return file;
}

template <typename Record>
bool AllZero(const Record& r)
{
    const std::uint8_t* p = RecordBytes(r);
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        if (p[i] != 0)
            return false;
    return true;
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b)
{
    return std::memcmp(RecordBytes(a), RecordBytes(b), sizeof(Record)) == 0;
}

// An item as raw records, for files the editor would never write (stale offsets, odd orders,
// cut-off or trailing bytes).
struct RawItem {
    ItemHeader header = EmptyHeader();
    std::vector<ItemAbility> abilities;
    std::vector<ItemEffect> equipped;
    std::vector<std::vector<ItemEffect>> abilityEffects; // parallel to abilities

    // Sets the counts, offsets and indexes to those of the canonical layout.
    void Canonicalize()
    {
        header.abilityOffset = 114u;
        header.abilityCount = static_cast<std::uint16_t>(abilities.size());
        header.effectOffset = static_cast<std::uint32_t>(114 + 56 * abilities.size());
        header.equippedEffectCount = static_cast<std::uint16_t>(equipped.size());
        std::size_t running = equipped.size();
        for (std::size_t i = 0; i < abilities.size(); ++i) {
            abilities[i].firstEffectIndex = static_cast<std::uint16_t>(running);
            abilities[i].effectCount = static_cast<std::uint16_t>(abilityEffects[i].size());
            running += abilityEffects[i].size();
        }
    }
    // Header, abilities, equipped effects, then each ability's effects.
    ByteVec Bytes() const
    {
        ByteVec out;
        Append(out, header);
        for (const ItemAbility& a : abilities)
            Append(out, a);
        for (const ItemEffect& e : equipped)
            Append(out, e);
        for (const auto& list : abilityEffects)
            for (const ItemEffect& e : list)
                Append(out, e);
        return out;
    }
};

// Collects the framework's file messages while it exists, then sends them to stderr again.
class CapturedErrors {
public:
    CapturedErrors()
    {
        CDocument::SetErrorReporter([this](const CDocument::FileMessage& m) {
            m_messages.push_back(m.text);
            m_reasons.push_back(m.reason);
        });
    }
    ~CapturedErrors()
    {
        CDocument::SetErrorReporter([](const CDocument::FileMessage& m) {
            std::fprintf(stderr, "%s\n", m.Describe().c_str());
        });
    }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    const std::vector<std::string>& Messages() const { return m_messages; }
    // Why each failed, where the message says (empty where not).
    const std::vector<std::string>& Reasons() const { return m_reasons; }

private:
    std::vector<std::string> m_messages;
    std::vector<std::string> m_reasons;
};

// Runs f in a child process with a mount table of its own, so that what it mounts goes with
// it; returns f's exit status, or 77 when the system gives no such table.
inline int WithOwnMounts(const std::function<int()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "orvandel-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace itemtest

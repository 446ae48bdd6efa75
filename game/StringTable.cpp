// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/StringTable.h"

#include "game/LittleEndian.h"
#include "game/ResourceType.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t HeaderSize = 18;
constexpr std::size_t EntrySize = 26;
constexpr std::uint16_t HasText = 0x0001;

// Code points of Windows-1252's bytes 0x80..0x9F; the five it leaves undefined keep their C1 code.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i <= n)
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::unique_ptr<StringTable> StringTable::Open(const std::filesystem::path& file,
                                               std::string& reason, Entries entries)
{
    ByteSource source = ByteSource::FromFile(file, reason);
    if (source.File().empty())
        return nullptr;
    return FromSource(std::move(source), reason, entries);
}

std::unique_ptr<StringTable> StringTable::FromSource(ByteSource source, std::string& reason,
                                                     Entries entries)
{
    std::vector<std::uint8_t> head;
    if (!source.Read(0, HeaderSize, head) || std::memcmp(head.data(), "TLK ", 4) != 0) {
        reason = "not a TLK file";
        return nullptr;
    }
    if (std::memcmp(head.data() + 4, "V1  ", 4) != 0) {
        reason = "TLK version " + ResourceType::VersionText(head.data() + 4, 4) + " is not read";
        return nullptr;
    }
    const std::uint64_t count = LittleEndian::U32(head.data() + 10);
    const std::uint64_t textsOffset = LittleEndian::U32(head.data() + 14);
    if (count > (source.Size() - HeaderSize) / EntrySize) {
        reason = "its " + std::to_string(count) + " entries do not fit in the file";
        return nullptr;
    }
    std::unique_ptr<StringTable> t(new StringTable(std::move(source)));
    t->m_textsOffset = textsOffset;
    t->m_count = static_cast<std::size_t>(count);
    if (entries == Entries::OnDemand)
        return t;
    std::vector<std::uint8_t> table;
    if (!t->m_source.Read(HeaderSize, static_cast<std::size_t>(count * EntrySize), table)) {
        reason = "cannot read its entries";
        return nullptr;
    }
    t->m_entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table.data() + i * EntrySize;
        t->m_entries.push_back(
            {LittleEndian::U16(e), LittleEndian::U32(e + 18), LittleEndian::U32(e + 22)});
    }
    return t;
}

std::optional<StringTable::Entry> StringTable::EntryAt(std::uint32_t index) const
{
    if (!m_entries.empty())
        return m_entries[index];
    std::vector<std::uint8_t> e;
    if (!m_source.Read(HeaderSize + std::uint64_t{index} * EntrySize, EntrySize, e))
        return std::nullopt;
    return Entry{LittleEndian::U16(e.data()), LittleEndian::U32(e.data() + 18),
                 LittleEndian::U32(e.data() + 22)};
}

std::optional<std::string> StringTable::Text(std::int64_t ref) const
{
    const auto index = static_cast<std::uint32_t>(ref);
    if (index == 0xFFFFFFFFu || index >= m_count)
        return std::nullopt;
    const std::optional<Entry> e = EntryAt(index);
    if (!e || !(e->flags & HasText) || e->length == 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (!m_source.Read(m_textsOffset + e->offset, e->length, bytes))
        return std::nullopt;
    std::string_view stored(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    stored = stored.substr(0, stored.find('\0'));
    return ToUtf8(stored);
}

std::vector<std::optional<std::string>> StringTable::Texts(std::span<const std::int64_t> refs) const
{
    // Texts are read together while the gap to the next is at most kGap bytes and the run at
    // most kRun: a read of a few kilobytes costs about what one more read does, and a run never
    // holds more than a megabyte in memory.
    constexpr std::uint64_t kGap = 4096;
    constexpr std::uint64_t kRun = std::uint64_t{1} << 20;
    struct Wanted {
        std::uint64_t offset;
        std::uint32_t length;
        std::size_t at;
    };
    std::vector<std::optional<std::string>> texts(refs.size());
    std::vector<Wanted> wanted;
    wanted.reserve(refs.size());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const auto index = static_cast<std::uint32_t>(refs[i]);
        if (index == 0xFFFFFFFFu || index >= m_count)
            continue;
        const std::optional<Entry> e = EntryAt(index);
        if (e && (e->flags & HasText) && e->length != 0)
            wanted.push_back({e->offset, e->length, i});
    }
    std::sort(wanted.begin(), wanted.end(),
              [](const Wanted& a, const Wanted& b) { return a.offset < b.offset; });
    std::vector<std::uint8_t> run;
    for (std::size_t first = 0; first < wanted.size();) {
        const std::uint64_t begin = wanted[first].offset;
        std::uint64_t end = begin + wanted[first].length;
        std::size_t last = first + 1;
        for (; last < wanted.size(); ++last) {
            const std::uint64_t next = wanted[last].offset + wanted[last].length;
            if (wanted[last].offset > end + kGap || std::max(end, next) - begin > kRun)
                break;
            end = std::max(end, next);
        }
        if (m_source.Read(m_textsOffset + begin, static_cast<std::size_t>(end - begin), run)) {
            for (std::size_t k = first; k < last; ++k) {
                std::string_view stored(
                    reinterpret_cast<const char*>(run.data() + (wanted[k].offset - begin)),
                    wanted[k].length);
                texts[wanted[k].at] = ToUtf8(stored.substr(0, stored.find('\0')));
            }
        } else {
            // Part of the run lies outside the file: each text on its own, as Text reads it.
            for (std::size_t k = first; k < last; ++k)
                texts[wanted[k].at] = Text(refs[wanted[k].at]);
        }
        first = last;
    }
    return texts;
}

std::string StringTable::ToUtf8(std::string_view stored)
{
    if (IsUtf8(stored))
        return std::string(stored);
    return Windows1252ToUtf8(stored);
}

std::string StringTable::Windows1252ToUtf8(std::string_view stored)
{
    std::string out;
    out.reserve(stored.size() + stored.size() / 2);
    for (char ch : stored) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c <= 0x9F)
            AppendUtf8(out, Cp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

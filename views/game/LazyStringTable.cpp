#include "views/game/LazyStringTable.h"

#include "game/StringTable.h"

#include <cstring>
#include <vector>

namespace {
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kEntrySize = 26;
constexpr std::uint16_t kHasText = 0x0001;

std::uint32_t u32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
} // namespace

std::unique_ptr<LazyStringTable> LazyStringTable::Open(const std::filesystem::path& file,
                                                       std::string& reason)
{
    ByteSource source = ByteSource::FromFile(file, reason);
    if (source.File().empty())
        return nullptr;
    std::vector<std::uint8_t> head;
    if (!source.Read(0, kHeaderSize, head) || std::memcmp(head.data(), "TLK ", 4) != 0) {
        reason = "not a TLK file";
        return nullptr;
    }
    if (std::memcmp(head.data() + 4, "V1  ", 4) != 0) {
        reason = "TLK version " + std::string(head.begin() + 4, head.begin() + 8) + " is not read";
        return nullptr;
    }
    const std::uint64_t count = u32(head.data() + 10);
    if (count > (source.Size() - kHeaderSize) / kEntrySize) {
        reason = "its " + std::to_string(count) + " entries do not fit in the file";
        return nullptr;
    }
    std::unique_ptr<LazyStringTable> t(new LazyStringTable(std::move(source)));
    t->m_count = static_cast<std::size_t>(count);
    t->m_textsOffset = u32(head.data() + 14);
    return t;
}

std::optional<std::string> LazyStringTable::Text(std::int64_t ref) const
{
    const auto index = static_cast<std::uint32_t>(ref);
    if (index == 0xFFFFFFFFu || index >= m_count)
        return std::nullopt;
    std::vector<std::uint8_t> entry;
    if (!m_source.Read(kHeaderSize + std::uint64_t{index} * kEntrySize, kEntrySize, entry))
        return std::nullopt;
    const auto flags = static_cast<std::uint16_t>(entry[0] | (entry[1] << 8));
    const std::uint32_t offset = u32(entry.data() + 18);
    const std::uint32_t length = u32(entry.data() + 22);
    if (!(flags & kHasText) || length == 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (!m_source.Read(m_textsOffset + offset, length, bytes))
        return std::nullopt;
    std::string_view stored(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    stored = stored.substr(0, stored.find('\0'));
    return StringTable::ToUtf8(stored);
}

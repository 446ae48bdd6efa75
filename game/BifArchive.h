// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One resource archive, BIFF V1 or the block-compressed BIFC V1.0: the file table is read when it
// is opened, a file's data when it is asked for (a BIFC's blocks are inflated only as far as
// needed).
class BifArchive {
public:
    // Caps what a BIFC may claim to hold once inflated, so that a damaged header cannot make the
    // reader allocate without limit.
    static constexpr std::uint64_t MaxInflatedSize = std::uint64_t{1} << 31;

    ~BifArchive();
    // Nothing and a reason when the file is missing or not an archive we read.
    static std::unique_ptr<BifArchive> Open(const std::filesystem::path& file, std::string& reason);
    static std::unique_ptr<BifArchive> FromSource(ByteSource source, std::string& reason);

    std::size_t FileCount() const;
    bool IsCompressed() const;
    // Whether the file table holds a file of this index and type.
    bool HasFile(std::uint32_t fileIndex, std::uint16_t type) const;
    // The data of the file with this index (the locator's low 14 bits); false and a reason when
    // there is no such file, its type differs from the stated one, or its data is damaged.
    bool ReadFile(std::uint32_t fileIndex, std::uint16_t type, std::vector<std::uint8_t>& out,
                  std::string& reason) const;
    // The same for at most the first maxLength bytes of that file, for a reader that needs only
    // a record's header: nothing after them is read or inflated.
    bool ReadFilePrefix(std::uint32_t fileIndex, std::uint16_t type, std::size_t maxLength,
                        std::vector<std::uint8_t>& out, std::string& reason) const;

    struct Impl;

private:
    explicit BifArchive(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

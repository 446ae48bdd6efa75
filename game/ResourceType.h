// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The numeric resource types of the game's index, the file extensions they go by, and the form
// of a resource name.
class ResourceType {
public:
    static constexpr std::uint16_t Bmp = 0x001;
    static constexpr std::uint16_t Bam = 0x3E8;
    static constexpr std::uint16_t Tis = 0x3EB;
    static constexpr std::uint16_t Itm = 0x3ED;
    static constexpr std::uint16_t Spl = 0x3EE;
    static constexpr std::uint16_t Cre = 0x3F1;
    static constexpr std::uint16_t Eff = 0x3F8;

    // The upper-case extension without the dot ("BAM"), or an empty view for a type we do not name.
    static std::string_view Extension(std::uint16_t type);
    // A name as looked up: the bytes up to the first NUL, at most 8.
    static std::string NameOf(std::string_view field);
    // "A7-I003.BAM": the name in upper case and the type's extension, as messages show it.
    static std::string DisplayName(std::string_view name, std::uint16_t type);
    // "a7-i003.bam": the loose file's name, compared in any case.
    static std::string FileName(std::string_view name, std::uint16_t type);
    // A file's stored version as a message shows it: up to the first NUL, without the blanks
    // that pad it, other bytes than printable ASCII as \xNN ("V2", "V1.0").
    static std::string VersionText(const std::uint8_t* stored, std::size_t size);
};

#pragma once

#include <cstdint>
#include <string_view>

// The numeric resource types of the game's index and the file extensions they go by.
class ResourceType {
public:
    static constexpr std::uint16_t Bmp = 0x001;
    static constexpr std::uint16_t Bam = 0x3E8;
    static constexpr std::uint16_t Itm = 0x3ED;
    static constexpr std::uint16_t Spl = 0x3EE;
    static constexpr std::uint16_t Cre = 0x3F1;
    static constexpr std::uint16_t Eff = 0x3F8;

    // The upper-case extension without the dot ("BAM"), or an empty view for a type we do not name.
    static std::string_view Extension(std::uint16_t type);
};

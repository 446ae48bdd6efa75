// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ResourceType.h"

#include "game/AsciiCase.h"

#include <cstdio>

std::string_view ResourceType::Extension(std::uint16_t type)
{
    switch (type) {
    case Bmp:
        return "BMP";
    case Bam:
        return "BAM";
    case Tis:
        return "TIS";
    case Itm:
        return "ITM";
    case Spl:
        return "SPL";
    case Cre:
        return "CRE";
    case Eff:
        return "EFF";
    default:
        return {};
    }
}

std::string ResourceType::NameOf(std::string_view field)
{
    std::size_t n = 0;
    while (n < field.size() && n < 8 && field[n] != '\0')
        ++n;
    return std::string(field.substr(0, n));
}

std::string ResourceType::DisplayName(std::string_view name, std::uint16_t type)
{
    std::string s = NameOf(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::string_view ext = Extension(type);
    if (!ext.empty())
        s.append(".").append(ext);
    else {
        char hex[16];
        std::snprintf(hex, sizeof hex, " (type 0x%X)", type);
        s.append(hex);
    }
    return s;
}

std::string ResourceType::FileName(std::string_view name, std::uint16_t type)
{
    std::string_view ext = Extension(type);
    if (ext.empty())
        return {};
    return AsciiCase::Lower(NameOf(name)) + "." + AsciiCase::Lower(ext);
}

std::string ResourceType::VersionText(const std::uint8_t* stored, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && stored[n] != 0)
        ++n;
    while (n > 0 && stored[n - 1] == ' ')
        --n;
    std::string r;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = stored[i];
        if (b >= 0x20 && b < 0x7F) {
            r += static_cast<char>(b);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(b));
            r += hex;
        }
    }
    return r;
}

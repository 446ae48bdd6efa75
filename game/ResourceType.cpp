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

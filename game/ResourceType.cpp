#include "game/ResourceType.h"

std::string_view ResourceType::Extension(std::uint16_t type)
{
    switch (type) {
    case Bmp: return "BMP";
    case Bam: return "BAM";
    case Itm: return "ITM";
    case Spl: return "SPL";
    case Cre: return "CRE";
    case Eff: return "EFF";
    default: return {};
    }
}

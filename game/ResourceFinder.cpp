#include "game/ResourceFinder.h"

#include "game/GameFolder.h"
#include "game/ResourceType.h"

struct ResourceFinder::Listings {};

ResourceFinder::ResourceFinder(std::shared_ptr<const GameFolder> game,
                               const std::filesystem::path&)
    : m_game(std::move(game)), m_listings(std::make_unique<Listings>())
{
}

ResourceFinder::~ResourceFinder() = default;

ResourceLookup ResourceFinder::Find(std::string_view, std::uint16_t) const { return {}; }
bool ResourceFinder::Exists(std::string_view, std::uint16_t) const { return false; }

IconImage ResourceFinder::LoadIcon(std::string_view) const { return {}; }

std::string ResourceFinder::NameOf(std::string_view field)
{
    std::size_t n = 0;
    while (n < field.size() && n < 8 && field[n] != '\0')
        ++n;
    return std::string(field.substr(0, n));
}

std::string ResourceFinder::DisplayName(std::string_view name, std::uint16_t type)
{
    std::string s = NameOf(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::string_view ext = ResourceType::Extension(type);
    if (!ext.empty())
        s.append(".").append(ext);
    return s;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameIni.h"

#include "game/AsciiCase.h"

#include <algorithm>
#include <map>

namespace {

// Lines are split at '\n' alone, so the '\r' of a Windows line end is still at the back and is cut
// off here.
std::string Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// The [Alias] entries: the letters before ":=" in lower case, with each path the value lists
// (';' between them).
std::map<std::string, std::vector<std::string>> Aliases(std::string_view text)
{
    std::map<std::string, std::vector<std::string>> aliases;
    bool inAlias = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string line = Trimmed(text.substr(at, end - at));
        // After a last line without '\n' this is one past the size, which ends the loop.
        at = end + 1;
        if (line.starts_with('[')) {
            // Any other section header switches this off again, so entries outside [Alias] are
            // ignored.
            inAlias = AsciiCase::Equal(line, "[Alias]");
            continue;
        }
        const std::size_t eq = line.find(":=");
        if (!inAlias || eq == std::string::npos)
            continue;
        // An alias given twice adds its paths to the earlier ones. One with an empty value still
        // gets an entry, with no paths.
        std::vector<std::string>& paths = aliases[AsciiCase::Lower(Trimmed(line.substr(0, eq)))];
        std::string_view value = std::string_view(line).substr(eq + 2);
        while (!value.empty()) {
            const std::size_t semi = value.find(';');
            std::string path = Trimmed(value.substr(0, semi));
            if (!path.empty())
                paths.push_back(std::move(path));
            // Without a further ';' the value must be emptied here: npos + 1 wraps to 0, and
            // substr would give the same text forever.
            value = semi == std::string_view::npos ? std::string_view() : value.substr(semi + 1);
        }
    }
    return aliases;
}

// A Windows path as parts, without its drive ("C:").
std::vector<std::string> WindowsParts(std::string_view path)
{
    if (path.size() >= 2 && path[1] == ':')
        path.remove_prefix(2);
    return GameIni::PathParts(path);
}

// Cuts the install path off the front, comparing parts in any case. With install {"Games", "BG"},
// the path {"games", "bg", "CD2"} gives {"CD2"}. A path elsewhere, such as {"Discs", "CD3"}, keeps
// only its last part, to be looked for in the game folder.
GameIni::Folder InsideGame(const std::vector<std::string>& path,
                           const std::vector<std::string>& install)
{
    if (!install.empty() && path.size() > install.size() &&
        std::equal(install.begin(), install.end(), path.begin(),
                   [](const std::string& a, const std::string& b) { return AsciiCase::Equal(a, b); }))
        return {path.begin() + static_cast<std::ptrdiff_t>(install.size()), path.end()};
    if (path.empty())
        return {};
    return {path.back()};
}

} // namespace

std::vector<std::string> GameIni::PathParts(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the final part, which has no separator after
    // it, is added too.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            // Empty parts come from doubled, leading or trailing separators. Dots are dropped, not
            // resolved: "data\..\x.bif" gives {"data", "x.bif"}.
            const std::string_view part = path.substr(start, i - start);
            // ".." would lead out of the game folder.
            if (!part.empty() && part != "." && part != "..")
                parts.emplace_back(part);
            start = i + 1;
        }
    }
    return parts;
}

std::array<std::vector<GameIni::Folder>, GameIni::CdCount> GameIni::CdFolders(std::string_view text)
{
    std::array<std::vector<Folder>, CdCount> folders;
    const auto aliases = Aliases(text);
    std::vector<std::string> install;
    // Only the first path of hd0 counts as the install folder. Without one, install stays empty
    // and InsideGame falls back to the last part of each CD path.
    if (auto hd = aliases.find("hd0"); hd != aliases.end() && !hd->second.empty())
        install = WindowsParts(hd->second.front());
    for (int cd = 0; cd < CdCount; ++cd) {
        auto it = aliases.find("cd" + std::to_string(cd + 1));
        if (it == aliases.end())
            continue;
        for (const std::string& path : it->second) {
            Folder inside = InsideGame(WindowsParts(path), install);
            // A path that is only a drive, such as "D:\", has no parts and is skipped.
            if (!inside.empty())
                folders[static_cast<std::size_t>(cd)].push_back(std::move(inside));
        }
    }
    return folders;
}

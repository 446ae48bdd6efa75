// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/FolderListing.h"

#include "game/AsciiCase.h"

#include <algorithm>
#include <system_error>

// Reads a folder once into a map keyed by lower-case name and answers look-ups from that map, so
// later changes on disk are not seen. A name asked for is lowered the same way before the search.
// An error while iterating ends the loop and keeps the entries read so far.
FolderListing::FolderListing(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::vector<std::filesystem::directory_entry> entries;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        entries.push_back(*it);
    // emplace below keeps the first entry of a key, so this order picks the winner: of "Override"
    // and "override" the capital one stays, whatever order the disk gives.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const auto& e : entries) {
        std::error_code kind;
        const bool isFolder = e.is_directory(kind);
        const bool isFile = !isFolder && e.is_regular_file(kind);
        // Links count as what they point to; a FIFO, a device or a broken link is left out.
        if (isFolder || isFile)
            m_items.emplace(AsciiCase::Lower(e.path().filename().string()),
                            Item{e.path(), isFolder});
    }
}

std::filesystem::path FolderListing::File(std::string_view name) const
{
    auto it = m_items.find(AsciiCase::Lower(name));
    return it != m_items.end() && !it->second.isFolder ? it->second.path : std::filesystem::path();
}

std::filesystem::path FolderListing::Folder(std::string_view name) const
{
    auto it = m_items.find(AsciiCase::Lower(name));
    return it != m_items.end() && it->second.isFolder ? it->second.path : std::filesystem::path();
}

std::vector<std::filesystem::path> FolderListing::Folders() const
{
    std::vector<std::filesystem::path> r;
    for (const auto& [name, item] : m_items)
        if (item.isFolder)
            r.push_back(item.path);
    return r;
}

std::vector<std::filesystem::path> FolderListing::Files() const
{
    std::vector<std::filesystem::path> r;
    for (const auto& [name, item] : m_items)
        if (!item.isFolder)
            r.push_back(item.path);
    return r;
}

bool FolderListing::AllFilesEndWith(std::string_view suffix) const
{
    const std::string lower = AsciiCase::Lower(suffix);
    bool any = false;
    for (const auto& [name, item] : m_items) {
        // Keys are already lower case, so only the suffix had to be lowered.
        if (item.isFolder || name.starts_with('.'))
            continue;
        if (!name.ends_with(lower))
            return false;
        any = true;
    }
    // Still false when there were only subfolders or dot files.
    return any;
}

bool FolderListing::AnyFileEndsWith(std::string_view suffix) const
{
    const std::string lower = AsciiCase::Lower(suffix);
    for (const auto& [name, item] : m_items)
        if (!item.isFolder && name.ends_with(lower))
            return true;
    return false;
}

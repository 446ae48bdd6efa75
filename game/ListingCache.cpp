// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ListingCache.h"

#include "game/FolderListing.h"

#include <chrono>
#include <system_error>

namespace {
namespace fs = std::filesystem;

// A folder changed this close before it was listed may change again within the same tick of its
// modification time, unseen; such a listing is made again when it is next asked for.
constexpr std::chrono::seconds kSettled{1};
// Listings kept before those no look-up holds are dropped.
constexpr std::size_t kPruneAt = 256;
} // namespace

std::shared_ptr<const FolderListing> ListingCache::Listing(const fs::path& folder)
{
    std::error_code ec;
    fs::file_time_type modified = fs::last_write_time(folder, ec);
    if (ec)
        modified = fs::file_time_type::min();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_entries.find(folder.native());
    if (it != m_entries.end() && it->second.modified == modified &&
        modified + kSettled < it->second.listedAt)
        return it->second.listing;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    auto listing = std::make_shared<const FolderListing>(folder);
    ++m_made;
    if (it != m_entries.end()) {
        it->second = Entry{modified, now, listing};
        return listing;
    }
    // A long session opens items in many folders: listings no finder holds any more go first.
    if (m_entries.size() >= kPruneAt)
        std::erase_if(m_entries, [](const auto& e) { return e.second.listing.use_count() == 1; });
    m_entries.emplace(folder.native(), Entry{modified, now, listing});
    return listing;
}

std::size_t ListingCache::ListingsMade() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_made;
}

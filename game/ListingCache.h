// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <memory>
#include <mutex>

class FolderListing;

// The folder listings that the look-ups of one run share: each folder is listed once, and again
// only when its modification time says that entries were added, renamed or removed since. So a
// check of thousands of items lists its folders once, and the editor sees icons copied in while
// it runs. Safe to use from several threads.
class ListingCache {
public:
    // The folder's listing as it is now; an empty one for a missing or unreadable folder.
    std::shared_ptr<const FolderListing> Listing(const std::filesystem::path& folder);
    // How many listings were made so far (each folder once, unless it changed).
    std::size_t ListingsMade() const;

private:
    // One folder's listing and the modification time it was made at.
    struct Entry {
        std::filesystem::file_time_type modified;
        std::filesystem::file_time_type listedAt;
        std::shared_ptr<const FolderListing> listing;
    };
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries; // by the folder's native name
    std::size_t m_made = 0;
};

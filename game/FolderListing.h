// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The entries of one folder, found by name in any case: the game's names come in any case and the
// folders may lie on a case-sensitive file system. Where two entries differ only in case, the
// first in name order wins.
class FolderListing {
public:
    FolderListing() = default;
    // An unreadable or missing folder gives an empty listing.
    explicit FolderListing(const std::filesystem::path& folder);

    // The file (or, with folder set, the subfolder) of this name in any case, or an empty path.
    std::filesystem::path File(std::string_view name) const;
    std::filesystem::path Folder(std::string_view name) const;
    // The subfolders in name order, letters compared in any case.
    std::vector<std::filesystem::path> Folders() const;
    std::vector<std::filesystem::path> Files() const;
    // True when the folder holds at least one file and every file's name, in any case, ends with
    // suffix; names starting with a dot are left aside.
    bool AllFilesEndWith(std::string_view suffix) const;
    bool AnyFileEndsWith(std::string_view suffix) const;

private:
    // One entry: its path, and whether it is a folder.
    struct Item {
        std::filesystem::path path;
        bool isFolder;
    };
    std::map<std::string, Item> m_items; // by lower-case name
};

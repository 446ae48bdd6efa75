#include "game/GameFolder.h"

#include "game/BifArchive.h"
#include "game/ByteSource.h"
#include "game/FolderListing.h"
#include "game/KeyIndex.h"
#include "game/ResourceType.h"
#include "game/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Far above any real index; keeps a damaged or wrong file from being read whole.
constexpr std::uint64_t MaxKeySize = std::uint64_t{256} << 20;

ResourceLookup NotFound(std::string_view name, std::uint16_t type)
{
    ResourceLookup r;
    r.reason = "Not found: " + ResourceType::DisplayName(name, type);
    return r;
}

} // namespace

// What an opened game holds: the index, the string table, and what is read on first use.
struct GameFolder::State {
    std::optional<KeyIndex> key;
    std::unique_ptr<StringTable> strings;
    FolderListing top;

    // One archive of the index: opened on first use, or why it could not be.
    struct ArchiveSlot {
        bool tried = false;
        std::unique_ptr<BifArchive> archive;
        std::filesystem::path file;
        std::string reason;
    };
    std::mutex mutex; // guards everything below
    std::vector<ArchiveSlot> archives;
    std::map<std::filesystem::path, FolderListing> listings;
    bool overrideListed = false;
    FolderListing overrideFolder;

    const FolderListing& ListingOf(const std::filesystem::path& folder)
    {
        auto it = listings.find(folder);
        if (it == listings.end())
            it = listings.emplace(folder, FolderListing(folder)).first;
        return it->second;
    }

    // An index names its archives relative to the game folder with '\' and in any case.
    std::filesystem::path ResolveArchive(const std::filesystem::path& gameFolder,
                                         std::string_view name)
    {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= name.size(); ++i) {
            if (i == name.size() || name[i] == '\\' || name[i] == '/') {
                std::string_view part = name.substr(start, i - start);
                if (!part.empty() && part != ".")
                    parts.push_back(part);
                start = i + 1;
            }
        }
        if (parts.empty())
            return {};
        std::filesystem::path folder = gameFolder;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            folder = ListingOf(folder).Folder(parts[i]);
            if (folder.empty())
                return {};
        }
        return ListingOf(folder).File(parts.back());
    }
};

GameFolder::GameFolder() : m_state(std::make_unique<State>()) {}
GameFolder::~GameFolder() = default;

GameFolder::OpenResult GameFolder::Open(const std::filesystem::path& folder,
                                        StringTable::Entries strings)
{
    OpenResult r;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        r.failure = Failure::NoFolder;
        r.reason = "Not a folder: " + folder.string();
        return r;
    }
    std::shared_ptr<GameFolder> game(new GameFolder());
    game->m_folder = folder;
    State& s = *game->m_state;
    s.top = FolderListing(folder);

    const std::filesystem::path keyFile = s.top.File("chitin.key");
    std::filesystem::path tlkFile = s.top.File("dialog.tlk");
    if (tlkFile.empty()) {
        // The Enhanced Editions keep one string table per locale under lang/.
        const std::filesystem::path lang = s.top.Folder("lang");
        if (!lang.empty()) {
            FolderListing locales(lang);
            const std::filesystem::path preferred = locales.Folder(PreferredLocale);
            if (!preferred.empty())
                tlkFile = FolderListing(preferred).File("dialog.tlk");
            for (const auto& locale : locales.Folders()) {
                if (!tlkFile.empty())
                    break;
                tlkFile = FolderListing(locale).File("dialog.tlk");
            }
        }
    }
    if (keyFile.empty() && tlkFile.empty()) {
        r.failure = Failure::NoGameFiles;
        r.reason = folder.string() + " has neither chitin.key nor dialog.tlk";
        return r;
    }

    if (!keyFile.empty()) {
        std::string reason;
        ByteSource source = ByteSource::FromFile(keyFile, reason);
        std::vector<std::uint8_t> bytes;
        if (reason.empty() && !source.ReadAll(MaxKeySize, bytes))
            reason = "cannot be read whole";
        if (reason.empty())
            s.key = KeyIndex::Parse(bytes.data(), bytes.size(), reason);
        if (!s.key) {
            r.failure = Failure::Damaged;
            r.reason = keyFile.string() + ": " + reason;
            return r;
        }
        s.archives.resize(s.key->Archives().size());
    }
    if (!tlkFile.empty()) {
        std::string reason;
        s.strings = StringTable::Open(tlkFile, reason, strings);
        if (!s.strings) {
            r.failure = Failure::Damaged;
            r.reason = tlkFile.string() + ": " + reason;
            return r;
        }
        game->m_stringTableFile = tlkFile;
    }
    r.game = std::move(game);
    return r;
}

bool GameFolder::HasIndex() const { return m_state->key.has_value(); }
bool GameFolder::HasStrings() const { return m_state->strings != nullptr; }
std::size_t GameFolder::StringCount() const
{
    return m_state->strings ? m_state->strings->Count() : 0;
}
std::size_t GameFolder::ResourceCount() const
{
    return m_state->key ? m_state->key->ResourceCount() : 0;
}
std::size_t GameFolder::ArchiveCount() const
{
    return m_state->key ? m_state->key->Archives().size() : 0;
}

std::optional<std::string> GameFolder::StringText(std::int64_t ref) const
{
    return m_state->strings ? m_state->strings->Text(ref) : std::nullopt;
}

bool GameFolder::IsPastStringTable(std::int64_t ref) const
{
    const auto index = static_cast<std::uint32_t>(ref);
    return m_state->strings && index != 0xFFFFFFFFu && index >= m_state->strings->Count();
}

ResourceLookup GameFolder::Find(std::string_view name, std::uint16_t type) const
{
    ResourceLookup r = FindInOverride(name, type);
    if (r.status != ResourceLookup::Status::NotFound)
        return r;
    return FindInArchives(name, type);
}

bool GameFolder::ExistsInOverride(std::string_view name, std::uint16_t type) const
{
    return !OverrideFile(name, type).empty();
}

bool GameFolder::ExistsInArchives(std::string_view name, std::uint16_t type) const
{
    return m_state->key && m_state->key->Find(ResourceType::NameOf(name), type) != nullptr;
}

std::filesystem::path GameFolder::OverrideFile(std::string_view name, std::uint16_t type) const
{
    const std::string fileName = ResourceType::FileName(name, type);
    if (ResourceType::NameOf(name).empty() || fileName.empty())
        return {};
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->overrideListed) {
        m_state->overrideListed = true;
        const std::filesystem::path folder = m_state->top.Folder("override");
        if (!folder.empty())
            m_state->overrideFolder = FolderListing(folder);
    }
    return m_state->overrideFolder.File(fileName);
}

ResourceLookup GameFolder::FindInOverride(std::string_view name, std::uint16_t type) const
{
    const std::filesystem::path file = OverrideFile(name, type);
    if (file.empty())
        return NotFound(name, type);
    ResourceLookup r = ReadLooseFile(file);
    r.place = ResourceLookup::Place::Override;
    return r;
}

ResourceLookup GameFolder::FindInArchives(std::string_view name, std::uint16_t type) const
{
    const std::string key = ResourceType::NameOf(name);
    const KeyIndex::Entry* entry =
        m_state->key && !key.empty() ? m_state->key->Find(key, type) : nullptr;
    if (!entry)
        return NotFound(name, type);
    return ReadArchived(*entry);
}

const KeyIndex* GameFolder::Index() const { return m_state->key ? &*m_state->key : nullptr; }

const BifArchive* GameFolder::OpenArchive(std::uint32_t index, std::filesystem::path& file,
                                          std::string& reason) const
{
    if (index >= m_state->archives.size()) {
        reason = "the index names archive " + std::to_string(index) + ", which it does not list";
        return nullptr;
    }
    const std::string& archiveName = m_state->key->Archives()[index].name;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    State::ArchiveSlot& slot = m_state->archives[index];
    if (!slot.tried) {
        slot.tried = true;
        slot.file = m_state->ResolveArchive(m_folder, archiveName);
        if (slot.file.empty())
            slot.reason = archiveName + " is not in the game folder";
        else
            slot.archive = BifArchive::Open(slot.file, slot.reason);
        if (!slot.archive && !slot.file.empty())
            slot.reason = archiveName + ": " + slot.reason;
    }
    file = slot.file;
    reason = slot.reason;
    return slot.archive.get();
}

std::string GameFolder::ArchiveProblem(std::uint32_t archiveIndex,
                                       std::filesystem::path* file) const
{
    std::filesystem::path found;
    std::string reason;
    OpenArchive(archiveIndex, found, reason);
    if (file)
        *file = found;
    return reason;
}

ResourceLookup GameFolder::ReadArchived(const KeyIndex::Entry& entry, std::size_t maxBytes) const
{
    ResourceLookup r;
    r.place = ResourceLookup::Place::Archive;
    r.status = ResourceLookup::Status::Damaged;
    if (entry.type == ResourceType::Tis) {
        r.reason = ResourceType::DisplayName(entry.name, entry.type) +
                   ": tilesets are not read from archives";
        return r;
    }
    std::string reason;
    const BifArchive* archive = OpenArchive(entry.ArchiveIndex(), r.source, reason);
    if (!archive) {
        r.reason = entry.ArchiveIndex() < m_state->archives.size()
                       ? reason
                       : ResourceType::DisplayName(entry.name, entry.type) + ": " + reason;
        return r;
    }
    if (!archive->ReadFilePrefix(entry.FileIndex(), entry.type, maxBytes, r.bytes, reason)) {
        r.reason = m_state->key->Archives()[entry.ArchiveIndex()].name + ": " + reason;
        return r;
    }
    r.status = ResourceLookup::Status::Found;
    return r;
}

ResourceLookup GameFolder::ReadLooseFile(const std::filesystem::path& file, std::size_t prefix)
{
    ResourceLookup r;
    r.source = file;
    r.status = ResourceLookup::Status::Damaged;
    // One open, one fstat and one read: a game's override/ holds thousands of small files,
    // which are read one after the other. Non-blocking, so that a FIFO never waits.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        r.reason = error == ENOENT || error == ENOTDIR
                       ? "Not a file: " + file.string()
                       : "Cannot read " + file.string() + ": " + std::strerror(error);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.reason = "Not a file: " + file.string();
        return r;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (prefix == SIZE_MAX && size > MaxLooseFileSize) {
        ::close(fd);
        r.reason = file.string() + " is too large to be a resource";
        return r;
    }
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, prefix));
    bool ok = true;
    try {
        r.bytes.resize(wanted);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    std::size_t done = 0;
    while (ok && done < wanted) {
        const ssize_t n = ::read(fd, r.bytes.data() + done, wanted - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false; // a read error, or the file shrank since its size was taken
        else
            done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) {
        r.bytes.clear();
        r.reason = "Cannot read " + file.string();
        return r;
    }
    r.status = ResourceLookup::Status::Found;
    return r;
}

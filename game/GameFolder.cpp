// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameFolder.h"

#include "game/AsciiCase.h"
#include "game/BifArchive.h"
#include "game/ByteSource.h"
#include "game/FolderListing.h"
#include "game/GameIni.h"
#include "game/KeyIndex.h"
#include "game/ListingCache.h"
#include "game/ResourceType.h"
#include "game/StringTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Far above any real index; keeps a damaged or wrong file from being read whole.
constexpr std::uint64_t MaxKeySize = std::uint64_t{256} << 20;
// A game's .ini is a few kilobytes; only its [Alias] lines are read.
constexpr std::uint64_t MaxIniSize = std::uint64_t{1} << 20;
// Location bits 2 to 7 of an archive entry stand for CD1 to CD6.
constexpr int FirstCdBit = 2;
// Taken from GameIni so that the array its CdFolders returns and cdFolders below have the same
// length and can share an index.
constexpr int CdCount = GameIni::CdCount;

// Sets only the reason. Find goes on to the archives only on status NotFound, so it relies on a
// fresh ResourceLookup having that status.
ResourceLookup NotFound(std::string_view name, std::uint16_t type)
{
    ResourceLookup r;
    r.reason = "Not found: " + ResourceType::DisplayName(name, type);
    return r;
}

} // namespace

// What an opened game holds: the index, the string table, and what is read on first use.
struct GameFolder::State {
    // Empty both without a chitin.key and with one that failed to parse; indexDamaged tells the
    // two apart.
    std::optional<KeyIndex> key;
    std::string indexProblem;
    bool indexDamaged = false;
    std::unique_ptr<StringTable> strings;
    // Open sets this before the game is handed out; the look-ups dereference it without a null
    // check.
    std::shared_ptr<ListingCache> listings;

    // One archive of the index: opened on first use, or why it could not be.
    struct ArchiveSlot {
        // Set at the first attempt and never reset, so an archive that failed is not searched for
        // again and its stored reason is given each time.
        bool tried = false;
        std::unique_ptr<BifArchive> archive;
        // Stays set when the archive was found but could not be opened; ReadArchived tells a
        // missing archive from a damaged one by it.
        fs::path file;
        std::string reason;
    };
    std::mutex mutex; // guards everything below
    // Sized once in Open, before other threads can have the game. The size can therefore be read
    // without the lock, and a slot never moves while a pointer to its archive is in use.
    std::vector<ArchiveSlot> archives;
    bool cdFoldersFound = false;
    // Per CD: the folders inside the game that may hold its archives, as relative parts.
    std::array<std::vector<std::vector<std::string>>, CdCount> cdFolders;

    // The file or folder of these parts below base, each part in any case; empty when absent.
    fs::path Resolve(const fs::path& base, const std::vector<std::string>& parts, bool folder)
    {
        // parts.back() below needs at least one part, and a name made only of separators gives
        // none.
        if (parts.empty())
            return {};
        fs::path at = base;
        // Walks all parts but the last as folders. For {"data", "Items.bif"} it looks up the
        // folder "data" here, and the last part is looked up below in that folder's listing.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            at = listings->Listing(at)->Folder(parts[i]);
            if (at.empty())
                return {};
        }
        const auto listing = listings->Listing(at);
        return folder ? listing->Folder(parts.back()) : listing->File(parts.back());
    }

    // Fills cdFolders on the first call and does nothing after that. The caller must hold the
    // mutex; OpenArchive takes it before ResolveArchive leads here.
    void FindCdFolders(const fs::path& gameFolder)
    {
        if (cdFoldersFound)
            return;
        // A second pass would append the same folders again, so the flag is set even when no .ini
        // yields anything.
        cdFoldersFound = true;
        const auto top = listings->Listing(gameFolder);
        std::vector<fs::path> inis;
        for (const fs::path& file : top->Files())
            if (AsciiCase::Lower(file.filename().string()).ends_with(".ini"))
                inis.push_back(file);
        for (const fs::path& ini : inis) {
            std::string reason;
            const ByteSource source = ByteSource::FromFile(ini, reason);
            std::vector<std::uint8_t> bytes;
            // An .ini that cannot be read or is over the limit is passed over; the others still
            // add their folders.
            if (!reason.empty() || !source.ReadAll(MaxIniSize, bytes))
                continue;
            // The view points into bytes, which lives only for this round; the folders returned
            // are strings of their own.
            const auto folders = GameIni::CdFolders(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            for (std::size_t cd = 0; cd < folders.size(); ++cd)
                cdFolders[cd].insert(cdFolders[cd].end(), folders[cd].begin(), folders[cd].end());
        }
        // Added after the folders from the .ini files, so CDn is tried last for its CD. It is
        // there for each CD, even without an .ini: index 0 gives "CD1", index 5 "CD6".
        for (int cd = 0; cd < CdCount; ++cd)
            cdFolders[static_cast<std::size_t>(cd)].push_back({"CD" + std::to_string(cd + 1)});
    }

    // An index names its archives relative to the game folder with '\' and in any case; one on a
    // CD lies in that CD's folder.
    fs::path ResolveArchive(const fs::path& gameFolder, const KeyIndex::Archive& archive)
    {
        const std::vector<std::string> parts = GameIni::PathParts(archive.name);
        // The game folder is tried first whatever the location bits say, so an archive copied
        // there from a CD is found without reading an .ini.
        if (fs::path file = Resolve(gameFolder, parts, false); !file.empty())
            return file;
        FindCdFolders(gameFolder);
        // CDs are tried in rising order and the first hit wins. With locations 0x0C, bits 2 and 3
        // are set, so CD1 and then CD2 are searched and the rest skipped.
        for (int cd = 0; cd < CdCount; ++cd) {
            if ((archive.locations & (1u << (FirstCdBit + cd))) == 0)
                continue;
            for (const auto& folderParts : cdFolders[static_cast<std::size_t>(cd)]) {
                const fs::path folder = Resolve(gameFolder, folderParts, true);
                if (folder.empty())
                    continue;
                if (fs::path file = Resolve(folder, parts, false); !file.empty())
                    return file;
            }
        }
        return {};
    }
};

GameFolder::GameFolder() : m_state(std::make_unique<State>()) {}
// Defined here because deleting through the unique_ptr needs the complete State, which the header
// only declares.
GameFolder::~GameFolder() = default;

// Makes its own listings instead of using a ListingCache, so it sees the folder as it is at the
// call. An empty path in the result means that file was not found.
GameFolder::GameFiles GameFolder::FilesOf(const fs::path& folder)
{
    GameFiles files;
    const FolderListing top(folder);
    files.index = top.File("chitin.key");
    files.strings = top.File("dialog.tlk");
    if (!files.strings.empty())
        return files;
    // The Enhanced Editions keep one string table per locale under lang/.
    const fs::path lang = top.Folder("lang");
    if (lang.empty())
        return files;
    const FolderListing locales(lang);
    const fs::path preferred = locales.Folder(PreferredLocale);
    if (!preferred.empty())
        files.strings = FolderListing(preferred).File("dialog.tlk");
    // Reached with strings still empty when the preferred locale is absent or has no dialog.tlk;
    // the first locale in name order that has one is then taken. If the preferred one had it, the
    // loop ends at once.
    for (const auto& locale : locales.Folders()) {
        if (!files.strings.empty())
            break;
        files.strings = FolderListing(locale).File("dialog.tlk");
    }
    return files;
}

std::optional<std::string> GameFolder::NotAGame(const fs::path& folder)
{
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status))
        return "No such folder: " + folder.string();
    if (!fs::is_directory(status))
        return "Not a folder: " + folder.string();
    const GameFiles files = FilesOf(folder);
    if (files.index.empty() && files.strings.empty())
        return folder.string() + " has neither chitin.key nor dialog.tlk";
    return std::nullopt;
}

// Tries the index before the string table and treats their failures differently: a bad index is
// noted in State and opening goes on, while a bad string table ends it. The game goes into the
// result only at the end, so each earlier return leaves it null.
GameFolder::OpenResult GameFolder::Open(const fs::path& folder,
                                        std::shared_ptr<ListingCache> listings)
{
    OpenResult r;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        r.failure = Failure::NoFolder;
        r.reason = *NotAGame(folder);
        return r;
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<GameFolder> game(new GameFolder());
    game->m_folder = folder;
    State& s = *game->m_state;
    s.listings = listings != nullptr ? std::move(listings) : std::make_shared<ListingCache>();

    const GameFiles files = FilesOf(folder);
    if (files.index.empty() && files.strings.empty()) {
        r.failure = Failure::NoGameFiles;
        r.reason = folder.string() + " has neither chitin.key nor dialog.tlk";
        return r;
    }

    if (!files.index.empty()) {
        std::string reason;
        ByteSource source = ByteSource::FromFile(files.index, reason);
        std::vector<std::uint8_t> bytes;
        // Each step runs only while reason is empty, so the first failure is the one reported. A
        // 300 MiB file fails ReadAll and is called too large, as it is over the 256 MiB limit; a
        // smaller one that fails is called unreadable.
        if (reason.empty() && !source.ReadAll(MaxKeySize, bytes))
            reason = source.Size() > MaxKeySize ? "too large to be an index" : "cannot be read";
        if (reason.empty())
            s.key = KeyIndex::Parse(bytes.data(), bytes.size(), reason);
        // One slot per listed archive, in the same order, so one index number serves both
        // Archives() and the slots.
        if (s.key)
            s.archives.resize(s.key->Archives().size());
        else
            s.indexProblem = files.index.string() + ": " + reason;
        s.indexDamaged = !s.key;
    } else {
        // indexDamaged stays false here, which lets NotInArchives say that there is no index
        // rather than that it is damaged.
        s.indexProblem = "no chitin.key";
    }
    if (!files.strings.empty()) {
        std::string reason;
        s.strings = StringTable::Open(files.strings, reason, StringTable::Entries::OnDemand);
        if (!s.strings) {
            r.failure = Failure::Damaged;
            r.reason = files.strings.string() + ": " + reason;
            return r;
        }
        game->m_stringTableFile = files.strings;
    }
    r.game = std::move(game);
    return r;
}

const std::string& GameFolder::IndexProblem() const { return m_state->indexProblem; }
bool GameFolder::IndexDamaged() const { return m_state->indexDamaged; }
const std::shared_ptr<ListingCache>& GameFolder::Listings() const { return m_state->listings; }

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

std::vector<std::optional<std::string>>
GameFolder::StringTexts(std::span<const std::int64_t> refs) const
{
    // One empty entry per reference, so that callers can still match texts to references by
    // position.
    if (!m_state->strings)
        return std::vector<std::optional<std::string>>(refs.size());
    return m_state->strings->Texts(refs);
}

bool GameFolder::IsPastStringTable(std::int64_t ref) const
{
    // Only the low 32 bits count: -1 becomes 0xFFFFFFFF and is left out below. With 100 strings,
    // 99 is inside, while 100 and -2 (0xFFFFFFFE) are past the end.
    const auto index = static_cast<std::uint32_t>(ref);
    return m_state->strings && index != 0xFFFFFFFFu && index >= m_state->strings->Count();
}

ResourceLookup GameFolder::Find(std::string_view name, std::uint16_t type) const
{
    ResourceLookup r = FindInOverride(name, type);
    // An override file that is there but cannot be read has status Damaged and is returned as it
    // is. The archived resource of that name does not silently take its place.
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
    // Through the shared listings, so that files copied into override/ are seen.
    const fs::path folder = m_state->listings->Listing(m_folder)->Folder("override");
    if (folder.empty())
        return {};
    return m_state->listings->Listing(folder)->File(fileName);
}

ResourceLookup GameFolder::FindInOverride(std::string_view name, std::uint16_t type) const
{
    const std::filesystem::path file = OverrideFile(name, type);
    if (file.empty())
        return NotFound(name, type);
    ResourceLookup r = ReadLooseFile(file);
    r.place = ResourceLookup::Place::Override;
    // Uses the folder's name as it is on disk, so a folder called "Override" shows as "Override/".
    r.origin = file.parent_path().filename().string() + '/';
    return r;
}

// Three cases: the index was read and lacks the resource, there is no index, or the index is
// damaged. Only in the last does the text avoid saying "Not found", since the resource may well be
// in an archive.
std::string GameFolder::NotInArchives(std::string_view name, std::uint16_t type) const
{
    const std::string shown = ResourceType::DisplayName(name, type);
    if (m_state->key)
        return "Not found: " + shown;
    if (!m_state->indexDamaged)
        return "Not found: " + shown + "; the game has no chitin.key";
    return shown + ": the archives were not searched, " + m_state->indexProblem;
}

ResourceLookup GameFolder::FindInArchives(std::string_view name, std::uint16_t type) const
{
    const std::string key = ResourceType::NameOf(name);
    const KeyIndex::Entry* entry =
        m_state->key && !key.empty() ? m_state->key->Find(key, type) : nullptr;
    // The status is left as in a fresh ResourceLookup, as in NotFound above; only the reason
    // differs.
    if (!entry) {
        ResourceLookup r;
        r.reason = NotInArchives(name, type);
        return r;
    }
    return ReadArchived(*entry);
}

const KeyIndex* GameFolder::Index() const { return m_state->key ? &*m_state->key : nullptr; }

const BifArchive* GameFolder::OpenArchive(std::uint32_t index, fs::path& file,
                                          std::string& reason) const
{
    // Without an index there are no slots, so every number is turned away here. This is what
    // allows key to be dereferenced below.
    if (index >= m_state->archives.size()) {
        file.clear();
        reason = "the index names archive " + std::to_string(index) + ", which it does not list";
        return nullptr;
    }
    const KeyIndex::Archive& archiveEntry = m_state->key->Archives()[index];
    // Held while the archive is located and opened, so two threads asking for it open it once and
    // the second waits. Reading from the archive happens later, outside this lock.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    State::ArchiveSlot& slot = m_state->archives[index];
    if (!slot.tried) {
        slot.tried = true;
        slot.file = m_state->ResolveArchive(m_folder, archiveEntry);
        if (slot.file.empty())
            slot.reason = archiveEntry.name + " is not in the game folder";
        else
            slot.archive = BifArchive::Open(slot.file, slot.reason);
        // The reason for a file not found already names the archive; one from BifArchive::Open
        // gets the name put in front.
        if (!slot.archive && !slot.file.empty())
            slot.reason = archiveEntry.name + ": " + slot.reason;
    }
    file = slot.file;
    reason = slot.reason;
    // The slot keeps ownership. The pointer stays good as long as this GameFolder lives, as slots
    // are never cleared.
    return slot.archive.get();
}

std::string GameFolder::ArchiveProblem(std::uint32_t archiveIndex, fs::path* file) const
{
    fs::path found;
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
    // Starts out as a failure, so each early return only has to give its reason and, where it
    // differs, the fault. Found is set at the very end.
    r.status = ResourceLookup::Status::Damaged;
    r.fault = ResourceLookup::Fault::FileDamaged;
    const std::uint32_t index = entry.ArchiveIndex();
    // OpenArchive checks this too, but here the reason can also name the resource.
    if (index >= m_state->archives.size()) {
        r.reason = ResourceType::DisplayName(entry.name, entry.type) +
                   ": the index names archive " + std::to_string(index) +
                   ", which it does not list";
        return r;
    }
    if (entry.type == ResourceType::Tis) {
        r.reason = ResourceType::DisplayName(entry.name, entry.type) +
                   ": tilesets are not read from archives";
        return r;
    }
    std::string reason;
    const BifArchive* archive = OpenArchive(index, r.source, reason);
    if (!r.source.empty())
        r.origin = r.source.lexically_relative(m_folder).generic_string();
    if (!archive) {
        // An empty source means no file was found for the archive; otherwise the file is there but
        // would not open.
        r.fault = r.source.empty() ? ResourceLookup::Fault::ArchiveMissing
                                   : ResourceLookup::Fault::ArchiveDamaged;
        r.reason = reason;
        return r;
    }
    if (!archive->ReadFilePrefix(entry.FileIndex(), entry.type, maxBytes, r.bytes, reason)) {
        // Tells an entry that the archive has but cannot deliver from one that it does not hold at
        // all.
        r.fault = archive->HasFile(entry.FileIndex(), entry.type)
                      ? ResourceLookup::Fault::ArchiveDamaged
                      : ResourceLookup::Fault::NotInArchive;
        r.reason = m_state->key->Archives()[index].name + ": " + reason;
        return r;
    }
    r.status = ResourceLookup::Status::Found;
    r.fault = ResourceLookup::Fault::None;
    return r;
}

ResourceLookup GameFolder::ReadLooseFile(const std::filesystem::path& file, std::size_t prefix)
{
    ResourceLookup r;
    r.source = file;
    r.status = ResourceLookup::Status::Damaged;
    r.fault = ResourceLookup::Fault::FileDamaged;
    // One open, one fstat and one read: a game's override/ holds thousands of small files,
    // which are read one after the other. Non-blocking, so that a FIFO never waits.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Copied at once, because building the strings below may change errno.
        const int error = errno;
        r.reason = error == ENOENT || error == ENOTDIR
                       ? "Not a file: " + file.string()
                       : "Cannot read " + file.string() + ": " + std::strerror(error);
        return r;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so type and size belong to the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.reason = "Not a file: " + file.string();
        return r;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // The limit holds only for whole reads; with a prefix, the amount read is bounded by the
    // prefix instead.
    if (prefix == SIZE_MAX && size > MaxLooseFileSize) {
        ::close(fd);
        r.reason = file.string() + " is too large to be a resource";
        return r;
    }
    // For a file of 10000 bytes, a prefix of 8 gives 8 and the default gives 10000. The minimum is
    // taken in 64 bits, so the result fits size_t.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, prefix));
    bool ok = true;
    // Caught here so that running out of memory becomes a failed look-up and the descriptor is
    // still closed below.
    try {
        r.bytes.resize(wanted);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    std::size_t done = 0;
    // read may return fewer bytes than asked for, so it goes on from done until all have come; a
    // call broken off by a signal is repeated. An empty file skips the loop and counts as Found
    // with no bytes.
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
        // Drops a partly filled buffer, so a failed read never hands out bytes.
        r.bytes.clear();
        r.reason = "Cannot read " + file.string();
        return r;
    }
    r.status = ResourceLookup::Status::Found;
    r.fault = ResourceLookup::Fault::None;
    return r;
}

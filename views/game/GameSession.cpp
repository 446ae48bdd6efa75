#include "views/game/GameSession.h"

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "game/FolderListing.h"
#include "game/GameFolder.h"
#include "game/ResourceFinder.h"
#include "game/StringTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

// The folders beside an item that the finder looks in first: its own and its parent's direct
// subfolders. True when one of them holds a BAM file.
bool iconsBeside(const QString& itemFile)
{
    if (itemFile.isEmpty())
        return false;
    QDir parent = QFileInfo(itemFile).absoluteDir();
    QStringList folders{parent.absolutePath()};
    if (parent.cdUp())
        for (const QString& sub :
             parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            folders << parent.filePath(sub);
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden);
        while (it.hasNext())
            if (it.next().endsWith(QStringLiteral(".bam"), Qt::CaseInsensitive))
                return true;
    }
    return false;
}

// The game's string table file, where the game folder's reader takes it from: dialog.tlk in the
// folder, else lang/<locale>/dialog.tlk (the preferred locale, else the first in name order).
// The pages need texts at once and the index only for pictures, so the table is opened on its
// own rather than with the whole game.
fs::path stringTableFile(const fs::path& folder)
{
    const FolderListing top(folder);
    fs::path tlk = top.File("dialog.tlk");
    if (!tlk.empty())
        return tlk;
    const fs::path lang = top.Folder("lang");
    if (lang.empty())
        return {};
    const FolderListing locales(lang);
    const fs::path preferred = locales.Folder(GameFolder::PreferredLocale);
    if (!preferred.empty())
        tlk = FolderListing(preferred).File("dialog.tlk");
    for (const fs::path& locale : locales.Folders()) {
        if (!tlk.empty())
            break;
        tlk = FolderListing(locale).File("dialog.tlk");
    }
    return tlk;
}

// The resource count a KEY V1 file's header states (what the status bar reports before the
// index itself is read), or 0.
std::size_t statedResourceCount(const fs::path& folder)
{
    const fs::path key = FolderListing(folder).File("chitin.key");
    if (key.empty())
        return 0;
    std::array<char, 24> header{};
    std::ifstream in(key, std::ios::binary);
    if (!in.read(header.data(), header.size()) ||
        std::string_view(header.data(), 8) != std::string_view("KEY V1  "))
        return 0;
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i]));
    };
    return byte(12) | byte(13) << 8 | byte(14) << 16 | byte(15) << 24;
}

// Typing names one letter at a time leaves a picture for each prefix; a few hundred are plenty.
constexpr std::size_t kMaxPictures = 256;
} // namespace

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

GameSession& GameSession::Instance()
{
    static GameSession session;
    return session;
}

void GameSession::ForgetLookups()
{
    m_finder.reset();
    m_pictures.clear();
}

void GameSession::ForgetGame()
{
    m_isGameFolder.reset();
    m_bStringsTried = false;
    m_strings.reset();
    m_bGameTried = false;
    m_game.reset();
    m_gameProblem.clear();
    m_bReported = false;
    ForgetLookups();
    ForgetGameIcons();
}

void GameSession::SetGameFolder(const QString& folder)
{
    ForgetGame();
    m_folder = folder;
    emit SourcesChanged();
}

void GameSession::SetGame(std::shared_ptr<const GameFolder> game)
{
    ForgetGame();
    m_folder = game != nullptr
                   ? QFile::decodeName(QByteArray::fromStdString(game->Folder().string()))
                   : QString();
    m_game = std::move(game);
    m_bGameTried = true;
    if (m_game != nullptr) {
        m_isGameFolder = true;
        ReportOpened(m_game->StringCount(), m_game->ResourceCount());
    }
    emit SourcesChanged();
}

void GameSession::SetItemFile(const QString& path)
{
    m_itemFile = path;
    m_hasModIcons.reset();
    ForgetLookups();
    emit SourcesChanged();
}

void GameSession::Reset()
{
    ForgetGame();
    m_folder.clear();
    m_itemFile.clear();
    m_hasModIcons.reset();
}

bool GameSession::IsGameFolder()
{
    if (m_folder.isEmpty())
        return false;
    if (!m_isGameFolder) {
        const fs::path folder = toPath(m_folder);
        m_isGameFolder =
            !FolderListing(folder).File("chitin.key").empty() || !stringTableFile(folder).empty();
        if (!*m_isGameFolder)
            ReportFailure(folder.string() + " has neither chitin.key nor dialog.tlk");
    }
    return *m_isGameFolder;
}

bool GameSession::HasSources()
{
    if (IsGameFolder())
        return true;
    if (!m_hasModIcons)
        m_hasModIcons = iconsBeside(m_itemFile);
    return *m_hasModIcons;
}

const StringTable* GameSession::Strings()
{
    if (!m_bStringsTried && IsGameFolder()) {
        m_bStringsTried = true;
        const fs::path folder = toPath(m_folder);
        if (const fs::path tlk = stringTableFile(folder); !tlk.empty()) {
            std::string reason;
            m_strings = StringTable::Open(tlk, reason, StringTable::Entries::OnDemand);
            if (m_strings != nullptr)
                ReportOpened(m_strings->Count(), statedResourceCount(folder));
            else
                ReportFailure(tlk.string() + ": " + reason);
        }
    }
    return m_strings.get();
}

const GameFolder* GameSession::Game()
{
    if (!m_bGameTried && IsGameFolder()) {
        m_bGameTried = true;
        GameFolder::OpenResult r = GameFolder::Open(toPath(m_folder));
        m_game = std::move(r.game);
        if (m_game != nullptr) {
            m_strings.reset(); // the game holds its own
            ReportOpened(m_game->StringCount(), m_game->ResourceCount());
        } else {
            m_gameProblem = r.reason;
            ReportFailure(r.reason);
        }
    }
    return m_game.get();
}

void GameSession::ReportOpened(std::size_t strings, std::size_t resources)
{
    if (m_bReported)
        return;
    m_bReported = true;
    if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(QStringLiteral("Game folder %1: %2 strings, %3 resources")
                                  .arg(QDir::toNativeSeparators(m_folder))
                                  .arg(strings)
                                  .arg(resources));
}

void GameSession::ReportFailure(const std::string& reason)
{
    if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(QString::fromStdString(reason));
}

const ResourceFinder* GameSession::Finder()
{
    if (m_finder == nullptr)
        m_finder = std::make_unique<ResourceFinder>(Game() != nullptr ? m_game : nullptr,
                                                    m_itemFile.isEmpty() ? fs::path()
                                                                         : toPath(m_itemFile));
    return m_finder.get();
}

std::optional<QString> GameSession::StringText(std::int32_t ref)
{
    // The whole game, once opened for pictures, holds the same table.
    std::optional<std::string> text;
    if (m_game != nullptr)
        text = m_game->StringText(ref);
    else if (const StringTable* strings = Strings())
        text = strings->Text(ref);
    if (!text)
        return std::nullopt;
    QString s = QString::fromStdString(*text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

GameSession::Picture GameSession::Load(const ResourceFinder& finder, const std::string& name)
{
    const IconImage icon = finder.LoadIcon(name);
    Picture p;
    if (icon.IsShown()) {
        const RgbaImage& img = icon.image;
        p.image =
            QImage(img.pixels.data(), img.width, img.height, img.width * 4, QImage::Format_RGBA8888)
                .copy();
    } else if (icon.status != IconImage::Status::NoName) {
        p.problem = QString::fromStdString(icon.reason);
    }
    return p;
}

GameSession::Picture GameSession::IconPicture(const QString& name)
{
    const std::string key = ResourceFinder::NameOf(name.toLatin1().toStdString());
    if (key.empty() || !HasSources())
        return {};
    const QString cacheKey = QString::fromLatin1(key).toUpper();
    if (auto it = m_pictures.find(cacheKey); it != m_pictures.end())
        return it->second;
    Picture p = Load(*Finder(), key);
    if (m_pictures.size() >= kMaxPictures)
        m_pictures.clear();
    m_pictures.emplace(cacheKey, p);
    return p;
}

std::shared_ptr<const GameFolder> GameSession::OpenGame(QString& reason)
{
    reason.clear();
    if (m_folder.isEmpty())
        return nullptr;
    if (!IsGameFolder()) {
        reason = QStringLiteral("%1 has neither chitin.key nor dialog.tlk")
                     .arg(QDir::toNativeSeparators(m_folder));
        return nullptr;
    }
    if (Game() == nullptr)
        reason = QString::fromStdString(m_gameProblem);
    return m_game;
}

void GameSession::ForgetGameIcons()
{
    m_gameFinder.reset();
    m_gamePictures.clear();
}

GameSession::Picture GameSession::GameIconPicture(const QString& name)
{
    const std::string key = ResourceFinder::NameOf(name.toLatin1().toStdString());
    if (key.empty() || Game() == nullptr)
        return {};
    const QString cacheKey = QString::fromLatin1(key).toUpper();
    if (auto it = m_gamePictures.find(cacheKey); it != m_gamePictures.end())
        return it->second;
    if (m_gameFinder == nullptr)
        m_gameFinder = std::make_unique<ResourceFinder>(m_game, fs::path());
    Picture p = Load(*m_gameFinder, key);
    // A list scrolled from end to end shows thousands of icons; the rows on screen need a few.
    if (m_gamePictures.size() >= kMaxPictures)
        m_gamePictures.clear();
    m_gamePictures.emplace(cacheKey, p);
    return p;
}

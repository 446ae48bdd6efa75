// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/GameSession.h"

#include "framework/CFrameWnd.h"
#include "framework/AppSettings.h"
#include "framework/CWinApp.h"
#include "dialogs/EffectReading.h"
#include "record/GameFamily.h"
#include "game/ListingCache.h"
#include "game/GameFolder.h"
#include "game/ResourceFinder.h"
#include "game/ResourceType.h"
#include "game/StringTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

// Typing names one letter at a time leaves a picture for each prefix; a few hundred are plenty.
constexpr std::size_t kMaxPictures = 256;
} // namespace

GameSession::GameSession() : m_listings(std::make_shared<ListingCache>())
{
    EffectReading::Instance().SetSource(
        [this](bool bMayOpenGame) { return EffectFamilyOfGame(bMayOpenGame); });
}
GameSession::~GameSession() { EffectReading::Instance().SetSource({}); }

std::optional<EffectFamily> GameSession::EffectFamilyOfGame(bool bMayOpenGame)
{
    if (const auto chosen = EffectFamilyFromKeyword(AppSettings::GameChoice().toStdString()))
        return *chosen;
    // An Enhanced Edition is seen from its lang/ folder without reading anything of the game.
    if (!m_folder.isEmpty()) {
        QDirIterator locales(m_folder + QStringLiteral("/lang"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (locales.hasNext())
            if (QFileInfo::exists(locales.next() + QStringLiteral("/dialog.tlk")))
                return EffectFamily::EnhancedEdition;
    }
    if (!IsGameFolder())
        return kDefaultEffectFamily;
    // Otherwise the index tells; it is read when a page or an effect first needs it.
    if (!bMayOpenGame && !m_bGameTried)
        return std::nullopt;
    const GameFolder* game = Game();
    return game != nullptr ? GameFamily::Of(*game) : kDefaultEffectFamily;
}

GameSession& GameSession::Instance()
{
    static GameSession session;
    return session;
}

void GameSession::ForgetLookups()
{
    m_finder.reset();
    m_hasModIcons.reset();
    ForgetPictures();
}

void GameSession::ForgetPictures()
{
    m_pictures.clear();
    m_pictureUse.clear();
}

void GameSession::ForgetGame()
{
    m_isGameFolder.reset();
    m_bStringsTried = false;
    m_strings.reset();
    m_bGameTried = false;
    m_game.reset();
    m_gameProblem.clear();
    ForgetLookups();
    EffectReading::Instance().Invalidate();
    m_gameFinder.reset();
    m_gamePictures.clear();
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
        m_listings = m_game->Listings();
        ReportOpened(*m_game);
    }
    emit SourcesChanged();
}

void GameSession::SetItemFile(const QString& path)
{
    if (path == m_itemFile) {
        // Opened again or saved: an icon rewritten in place (which leaves its folder's listing
        // as it was) is read anew.
        ForgetPictures();
        return;
    }
    m_itemFile = path;
    ForgetLookups();
    emit SourcesChanged();
}

void GameSession::Refresh()
{
    if (m_finder != nullptr && m_finder->Refresh()) {
        m_hasModIcons.reset();
        ForgetPictures();
    }
}

void GameSession::Reset()
{
    ForgetGame();
    m_folder.clear();
    m_itemFile.clear();
    m_listings = std::make_shared<ListingCache>();
}

bool GameSession::IsGameFolder()
{
    if (m_folder.isEmpty())
        return false;
    if (!m_isGameFolder) {
        const std::optional<std::string> refusal = GameFolder::NotAGame(toPath(m_folder));
        m_isGameFolder = !refusal.has_value();
        if (refusal)
            ReportFailure(*refusal);
    }
    return *m_isGameFolder;
}

bool GameSession::HasSources()
{
    if (IsGameFolder())
        return true;
    if (m_itemFile.isEmpty())
        return false;
    Refresh();
    if (!m_hasModIcons)
        m_hasModIcons = Finder()->HasModFiles(ResourceType::Bam);
    return *m_hasModIcons;
}

const StringTable* GameSession::Strings()
{
    if (!m_bStringsTried && IsGameFolder()) {
        m_bStringsTried = true;
        if (const fs::path tlk = GameFolder::FilesOf(toPath(m_folder)).strings; !tlk.empty()) {
            std::string reason;
            m_strings = StringTable::Open(tlk, reason, StringTable::Entries::OnDemand);
            if (m_strings != nullptr)
                ReportStrings(m_strings->Count());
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
        GameFolder::OpenResult r = GameFolder::Open(toPath(m_folder), m_listings);
        m_game = std::move(r.game);
        if (m_game != nullptr) {
            m_strings.reset(); // the game holds its own
            ReportOpened(*m_game);
        } else {
            m_gameProblem = r.reason;
            ReportFailure(r.reason);
        }
        // Its index now tells the family, for whatever waited for it.
        EffectReading::Instance().Invalidate();
    }
    return m_game.get();
}

void GameSession::ReportStrings(std::size_t strings)
{
    if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(QStringLiteral("Game folder %1: %2 strings")
                                  .arg(QDir::toNativeSeparators(m_folder))
                                  .arg(strings));
}

void GameSession::ReportOpened(const GameFolder& game)
{
    CFrameWnd* frame = AfxGetMainWnd();
    if (frame == nullptr)
        return;
    // The resource count is the index's, so it is said only once the index was read.
    const QString text = game.HasIndex()
                             ? QStringLiteral("Game folder %1: %2 strings, %3 resources")
                                   .arg(QDir::toNativeSeparators(m_folder))
                                   .arg(game.StringCount())
                                   .arg(game.ResourceCount())
                             : QStringLiteral("Game folder %1: %2 strings; %3")
                                   .arg(QDir::toNativeSeparators(m_folder))
                                   .arg(game.StringCount())
                                   .arg(QString::fromStdString(game.IndexProblem()));
    frame->SetMessageText(text);
}

void GameSession::ReportFailure(const std::string& reason)
{
    if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(QString::fromStdString(reason));
}

const ResourceFinder* GameSession::Finder()
{
    if (m_finder == nullptr)
        m_finder = std::make_unique<ResourceFinder>(
            Game() != nullptr ? m_game : nullptr,
            m_itemFile.isEmpty() ? fs::path() : toPath(m_itemFile), m_listings);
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

GameSession::Picture GameSession::IconPicture(const QString& name)
{
    const std::string key = ResourceFinder::NameOf(name.toLatin1().toStdString());
    if (key.empty() || !HasSources())
        return {};
    // Icons copied in, renamed or removed since are seen when a name is looked up again.
    Refresh();
    const QString cacheKey = QString::fromLatin1(key).toUpper();
    if (auto it = m_pictures.find(cacheKey); it != m_pictures.end()) {
        m_pictureUse.splice(m_pictureUse.begin(), m_pictureUse, it->second.use);
        return it->second.picture;
    }
    Picture p = Load(*Finder(), key);
    // The least recently used picture goes first.
    if (m_pictures.size() >= kMaxPictures) {
        m_pictures.erase(m_pictureUse.back());
        m_pictureUse.pop_back();
    }
    m_pictureUse.push_front(cacheKey);
    m_pictures.emplace(cacheKey, CachedPicture{p, m_pictureUse.begin()});
    return p;
}

GameSession::Picture GameSession::Load(const ResourceFinder& finder, const std::string& key)
{
    const IconImage icon = finder.LoadIcon(key);
    Picture p;
    if (icon.IsShown()) {
        const RgbaImage& img = icon.image;
        p.image =
            QImage(img.pixels.data(), img.width, img.height, img.width * 4, QImage::Format_RGBA8888)
                .copy();
        p.origin =
            QStringLiteral("%1 from %2")
                .arg(QString::fromStdString(ResourceFinder::DisplayName(key, ResourceType::Bam)),
                     QString::fromStdString(icon.origin));
    } else if (icon.status != IconImage::Status::NoName) {
        p.problem = QString::fromStdString(icon.reason);
    }
    return p;
}

std::shared_ptr<const GameFolder> GameSession::OpenGame(QString& reason)
{
    reason.clear();
    if (m_folder.isEmpty())
        return nullptr;
    if (!IsGameFolder()) {
        const std::optional<std::string> refusal = GameFolder::NotAGame(toPath(m_folder));
        reason =
            refusal
                ? QString::fromStdString(*refusal)
                : QStringLiteral("%1 is no game folder").arg(QDir::toNativeSeparators(m_folder));
        return nullptr;
    }
    if (Game() == nullptr)
        reason = QString::fromStdString(m_gameProblem);
    return m_game;
}

void GameSession::ForgetGameIcons()
{
    if (m_gameFinder != nullptr)
        m_gameFinder->Refresh();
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
        m_gameFinder = std::make_unique<ResourceFinder>(m_game, fs::path(), m_listings);
    Picture p = Load(*m_gameFinder, key);
    // A list scrolled from end to end shows thousands of icons; the rows on screen need a few.
    if (m_gamePictures.size() >= kMaxPictures)
        m_gamePictures.clear();
    m_gamePictures.emplace(cacheKey, p);
    return p;
}

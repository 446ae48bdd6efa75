#include "views/game/GameSession.h"

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "game/GameFolder.h"
#include "game/ResourceFinder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <filesystem>
#include <string>

namespace {
std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The folders beside an item that the finder looks in first: its own and its parent's direct
// subfolders. True when one of them holds a BAM file.
bool iconsBeside(const QString& itemFile)
{
    if (itemFile.isEmpty())
        return false;
    QDir parent = QFileInfo(itemFile).absoluteDir();
    QStringList folders{parent.absolutePath()};
    if (parent.cdUp())
        for (const QString& sub : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            folders << parent.filePath(sub);
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden);
        while (it.hasNext())
            if (it.next().endsWith(QStringLiteral(".bam"), Qt::CaseInsensitive))
                return true;
    }
    return false;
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

void GameSession::Forget()
{
    m_finder.reset();
    m_pictures.clear();
}

void GameSession::SetGameFolder(const QString& folder)
{
    m_folder = folder;
    m_game.reset();
    m_bGameTried = false;
    Forget();
    emit SourcesChanged();
}

void GameSession::SetGame(std::shared_ptr<const GameFolder> game)
{
    m_folder = game != nullptr ? QFile::decodeName(QByteArray::fromStdString(game->Folder().string()))
                               : QString();
    m_game = std::move(game);
    m_bGameTried = true;
    Forget();
    if (m_game != nullptr)
        ReportOpened();
    emit SourcesChanged();
}

void GameSession::SetItemFile(const QString& path)
{
    m_itemFile = path;
    m_hasModIcons.reset();
    Forget();
    emit SourcesChanged();
}

void GameSession::Reset()
{
    m_folder.clear();
    m_itemFile.clear();
    m_game.reset();
    m_bGameTried = false;
    m_hasModIcons.reset();
    Forget();
}

bool GameSession::HasSources()
{
    if (HasGame() && Game() != nullptr)
        return true;
    if (!m_hasModIcons)
        m_hasModIcons = iconsBeside(m_itemFile);
    return *m_hasModIcons;
}

const GameFolder* GameSession::Game()
{
    if (!m_bGameTried && !m_folder.isEmpty()) {
        m_bGameTried = true;
        GameFolder::OpenResult r = GameFolder::Open(toPath(m_folder));
        m_game = std::move(r.game);
        if (m_game != nullptr) {
            ReportOpened();
        } else if (CFrameWnd* frame = AfxGetMainWnd()) {
            frame->SetMessageText(QString::fromStdString(r.reason));
        }
    }
    return m_game.get();
}

void GameSession::ReportOpened()
{
    if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(QStringLiteral("Game folder %1: %2 strings, %3 resources")
                                  .arg(QDir::toNativeSeparators(m_folder))
                                  .arg(m_game->StringCount())
                                  .arg(m_game->ResourceCount()));
}

const ResourceFinder* GameSession::Finder()
{
    if (m_finder == nullptr) {
        const GameFolder* game = Game();
        m_finder = std::make_unique<ResourceFinder>(
            game != nullptr ? m_game : nullptr,
            m_itemFile.isEmpty() ? std::filesystem::path() : toPath(m_itemFile));
    }
    return m_finder.get();
}

std::optional<QString> GameSession::StringText(std::int32_t ref)
{
    const GameFolder* game = HasGame() ? Game() : nullptr;
    if (game == nullptr)
        return std::nullopt;
    std::optional<std::string> text = game->StringText(ref);
    if (!text)
        return std::nullopt;
    QString s = QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

GameSession::Picture GameSession::IconPicture(const QString& name)
{
    const std::string bytes = name.toLatin1().toStdString();
    const std::string key = ResourceFinder::NameOf(bytes);
    if (key.empty() || !HasSources())
        return {};
    const QString cacheKey = QString::fromLatin1(key).toUpper();
    if (auto it = m_pictures.find(cacheKey); it != m_pictures.end())
        return it->second;
    const IconImage icon = Finder()->LoadIcon(key);
    Picture p;
    if (icon.IsShown()) {
        const RgbaImage& img = icon.image;
        p.image = QImage(img.pixels.data(), img.width, img.height, img.width * 4,
                         QImage::Format_RGBA8888)
                      .copy();
    } else if (icon.status != IconImage::Status::NoName) {
        p.problem = QString::fromStdString(icon.reason);
    }
    if (m_pictures.size() >= kMaxPictures)
        m_pictures.clear();
    m_pictures.emplace(cacheKey, p);
    return p;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "names/EffectFamily.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

class GameFolder;
class ListingCache;
class ResourceFinder;
class StringTable;

// The game and the item's own folders that the pages' additions read: the game folder of this
// run, whose string table is read entry by entry as a page needs texts and whose index and
// archives are opened when a page first needs a picture, and the files beside the open item.
// One per program.
class GameSession : public QObject {
    Q_OBJECT
public:
    // A picture ready to draw, or why there is none (an empty reason for an empty name).
    struct Picture {
        QImage image;
        QString problem;
        QString origin; // with an image: "ICON1.BAM from bam/"
        // What the picture's tooltip says: where it came from, or why there is none.
        const QString& Tooltip() const { return image.isNull() ? problem : origin; }
    };

    static GameSession& Instance();
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The game folder from now on (empty: none); nothing of it is read yet.
    void SetGameFolder(const QString& folder);
    // A game already opened (the folder chooser opens it to check it), its folder with it.
    void SetGame(std::shared_ptr<const GameFolder> game);
    const QString& GameFolderPath() const { return m_folder; }
    // The item file just opened or saved under a new name (empty for a new item); its folder
    // and the folders beside it are looked in before the game. For the file already set, only
    // the pictures kept are dropped.
    void SetItemFile(const QString& path);
    // Takes the folders' listings again where a folder changed (icons copied in, renamed or
    // removed): a page being made and a name looked up see the folders as they are now.
    void Refresh();

    // Whether a page has anything to show at all: a game folder that holds a game, or icons
    // beside the item. Found out once per item file opened and once per game folder; nothing
    // else is looked up when it is false.
    bool HasSources();

    // The text of a string reference, or nothing (no game, -1, an unused entry, past the table).
    std::optional<QString> StringText(std::int32_t ref);
    // The picture of an item's icon named by the text of a name box.
    Picture IconPicture(const QString& name);

    // The family effects are read by: the one chosen in the settings, else the one the game
    // folder holds (an Enhanced Edition when it has lang/, else as its index says), else the
    // Enhanced Editions'. Nothing when only the index could tell and bMayOpenGame is false.
    std::optional<EffectFamily> EffectFamilyOfGame(bool bMayOpenGame);
    // The game of the game folder, opened now if it is not yet, for what lists the game's own
    // resources; null when there is none, with the reason (empty when no folder is set).
    std::shared_ptr<const GameFolder> OpenGame(QString& reason);
    // An icon as the game itself finds it (override/, then the archives), never from the open
    // item's folders: the pictures of a list of the game's items.
    Picture GameIconPicture(const QString& name);
    // The game's folders are looked at afresh on the next GameIconPicture (a list of the game's
    // items that opens again reads the folder again).
    void ForgetGameIcons();

    // Forgets the game and the item (tests start each case afresh).
    void Reset();

signals:
    // The game or the item's folder changed: what the pages show must be looked up again.
    void SourcesChanged();

private:
    GameSession();
    bool IsGameFolder();
    const StringTable* Strings();
    const GameFolder* Game();
    const ResourceFinder* Finder();
    void ReportStrings(std::size_t strings);
    void ReportOpened(const GameFolder& game);
    void ReportFailure(const std::string& reason);
    void ForgetGame();
    void ForgetLookups();
    void ForgetPictures();
    static Picture Load(const ResourceFinder& finder, const std::string& key);

    // A picture kept, with its place in the order of use.
    struct CachedPicture {
        Picture picture;
        std::list<QString>::iterator use;
    };

    QString m_folder;
    QString m_itemFile;
    std::optional<bool> m_isGameFolder;
    bool m_bStringsTried = false;
    std::unique_ptr<StringTable> m_strings;
    bool m_bGameTried = false;
    std::shared_ptr<const GameFolder> m_game;
    std::shared_ptr<ListingCache> m_listings;
    std::unique_ptr<ResourceFinder> m_finder;
    std::optional<bool> m_hasModIcons;
    std::map<QString, CachedPicture> m_pictures;
    std::list<QString> m_pictureUse; // most recently used first
    std::string m_gameProblem;
    std::unique_ptr<ResourceFinder> m_gameFinder;
    std::map<QString, Picture> m_gamePictures;
};

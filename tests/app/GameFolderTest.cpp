// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the game: File, "Game Folder..." with its prompt, the refusal of a folder that is no
// game, and "--game DIR" for one run without storing it.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"

#include "app/GameFolderChooser.h"
#include "res/CommandIds.h"
#include "views/game/GameSession.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The actions of the top-level menu titled title, separators included.
QList<QAction*> menuActions(MainWindowHarness& h, const QString& title)
{
    for (QAction* a : h.Window()->menuBar()->actions())
        if (a->text() == title && a->menu() != nullptr)
            return a->menu()->actions();
    return {};
}

// An item file with nothing beside it.
QString writeItem(const QTemporaryDir& dir, const char* name)
{
    COrvandelDoc doc;
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
    return path;
}
} // namespace

TEST(GameFolder, MenuItemFollowsPrintSetupWithItsPrompt)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    const QList<QAction*> file = menuActions(h, QStringLiteral("&File"));
    const qsizetype setup = file.indexOf(h.Action(ID_FILE_PRINT_SETUP));
    ASSERT_GE(setup, 0);
    ASSERT_LT(setup + 1, file.size());
    QAction* game = file.at(setup + 1);
    EXPECT_EQ(game, h.Action(ID_FILE_GAME_FOLDER));
    EXPECT_EQ(game->text(), QStringLiteral("&Game Folder..."));
    EXPECT_EQ(
        game->statusTip(),
        QStringLiteral("Choose the game installation whose texts and pictures the pages show"));
    EXPECT_TRUE(h.Action(ID_FILE_GAME_FOLDER)->isEnabled());
    // The separator before the recent files still follows.
    ASSERT_LT(setup + 2, file.size());
    EXPECT_TRUE(file.at(setup + 2)->isSeparator());
}

// A damaged index leaves the texts and override/ icons: the folder is taken, with a message
// naming the index and its fault.
TEST(GameFolder, DamagedIndexIsTakenWithItsReason)
{
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    {
        QFile key(game.filePath(QStringLiteral("chitin.key")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("KEY V1  garbage");
    }
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    MessageBoxRecorder messages;
    {
        MainWindowHarness::PreparedName name(game.path());
        ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
    }
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.at(0).contains(QStringLiteral("chitin.key: ")))
        << messages.texts.at(0).toStdString();
    EXPECT_TRUE(messages.texts.at(0).contains(QStringLiteral("the archives are not searched")));
    EXPECT_EQ(AppSettings::GameFolder(), QFileInfo(game.path()).absoluteFilePath());
    EXPECT_EQ(GameSession::Instance().GameFolderPath(), QFileInfo(game.path()).absoluteFilePath());
}

TEST(GameFolder, FolderWithoutGameFilesIsRefusedAndNotStored)
{
    QTemporaryDir notAGame;
    ASSERT_TRUE(notAGame.isValid());
    // A folder with an item, but neither chitin.key nor dialog.tlk.
    writeItem(notAGame, "sw1h01.itm");
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.Doc().GetHeader().price = 77;
    h.Doc().SetModifiedFlag(true);
    MessageBoxRecorder messages;
    {
        MainWindowHarness::PreparedName name(notAGame.path());
        ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
    }
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.at(0), GameFolderChooser::RefusalMessage(notAGame.path()));
    EXPECT_TRUE(messages.texts.at(0).contains(QStringLiteral("chitin.key")));
    EXPECT_TRUE(AppSettings::GameFolder().isEmpty());
    EXPECT_TRUE(GameSession::Instance().GameFolderPath().isEmpty());
    // Choosing touched nothing else: the unsaved edit is still there, nothing was asked.
    EXPECT_EQ(h.Doc().GetHeader().price, 77u);
    EXPECT_TRUE(h.Doc().IsModified());
}

TEST(GameFolder, CancelChangesNothing)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    MessageBoxRecorder messages;
    AfxSetFileDialogHandler([](const FileDialogRequest& r) -> std::optional<QString> {
        EXPECT_TRUE(r.bFolder);
        return std::nullopt;
    });
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
    AfxSetFileDialogHandler({});
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(AppSettings::GameFolder().isEmpty());
}

TEST(GameFolder, CommandLineGameIsUsedForTheRunAndNotStored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString item = writeItem(dir, "a.itm");
    const QString game = dir.filePath(QStringLiteral("game"));
    ASSERT_TRUE(QDir().mkpath(game));
    for (const QStringList& args : {QStringList{QStringLiteral("--game"), game, item},
                                    QStringList{QStringLiteral("--game=") + game, item}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        MainWindowHarness h(args);
        ASSERT_TRUE(h.Started());
        EXPECT_TRUE(h.IsCurrentFile(item));
        EXPECT_EQ(GameSession::Instance().GameFolderPath(), QFileInfo(game).absoluteFilePath());
        EXPECT_TRUE(AppSettings::GameFolder().isEmpty());
        // The folder holds no game: the status bar says so, and the pages stay as they were.
        auto* pane = h.Window()->statusBar()->findChild<QLabel*>(QStringLiteral("message"));
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->text().contains(QStringLiteral("neither chitin.key nor dialog.tlk")))
            << pane->text().toStdString();
        EXPECT_FALSE(GameSession::Instance().HasSources());
    }
}

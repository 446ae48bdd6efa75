// SPDX-License-Identifier: GPL-3.0-or-later
// The editor reads effects by a game family: the status bar names it, the Game Folder dialog
// chooses it and keeps the choice, effect rows of the Statistics/Effects and Abilities pages
// have their sentences as tooltips, and the printed sheet and the clipboard's text carry them.
#include "support/GameFileWriter.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"

#include "dialogs/EffectReading.h"
#include "framework/AfxFileDialog.h"
#include "framework/AppSettings.h"
#include "game/ResourceType.h"
#include "res/CommandIds.h"
#include "views/ItemSheetContent.h"
#include "views/RecordClipboard.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;
using GW = GameFileWriter;

constexpr int kStatsTab = 3, kAbilitiesTab = 4;

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

ItemEffect Effect(std::uint16_t type, std::int32_t p1, std::int32_t p2, std::string_view res = {})
{
    ItemEffect e{};
    e.type = type;
    e.target = 1;
    e.parameter1 = p1;
    e.parameter2 = p2;
    e.resource.SetText(res);
    return e;
}

// An item with one equipped effect and one ability with one effect.
QString writeItem(const QTemporaryDir& dir)
{
    COrvandelDoc doc;
    doc.GetEquippedEffect(doc.AddEquippedEffect()) = Effect(12, 10, 0x80000);
    const int ability = doc.AddAbility();
    doc.GetAbilityEffect(ability, doc.AddAbilityEffect(ability)) = Effect(146, 10, 0, "SPWI304");
    const QString path = dir.filePath(QStringLiteral("a.itm"));
    EXPECT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
    return path;
}

// A game folder of Baldur's Gate II: its index lists a sixth-level wizard spell.
QString writeSecondGame(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("bg2"));
    GW::WriteFile(toPath(folder) / "dialog.tlk", GW::Tlk({{"x"}}));
    GW::WriteGame(toPath(folder), {{"data\\spells.bif", {{"SPWI601", ResourceType::Spl, {1}}}}});
    return folder;
}

QStringList GameFolderChooserTexts()
{
    return {QStringLiteral("Automatic"), QStringLiteral("Baldur's Gate"),
            QStringLiteral("Baldur's Gate II"), QStringLiteral("Enhanced Edition")};
}

QLabel* familyPane(MainWindowHarness& h)
{
    return h.Window()->statusBar()->findChild<QLabel*>(QStringLiteral("gameFamily"));
}

// The tooltip the list shows over its row.
QString rowTooltip(QTreeWidget* list, int row)
{
    QToolTip::hideText();
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QHelpEvent help(QEvent::ToolTip, r.center(), list->viewport()->mapToGlobal(r.center()));
    QCoreApplication::sendEvent(list->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
} // namespace

TEST(EffectReading, StatusBarNamesTheFamilyAndTheGameFolderDialogKeepsTheChoice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bg2 = writeSecondGame(dir);
    {
        MainWindowHarness h;
        ASSERT_TRUE(h.Started());
        ASSERT_NE(familyPane(h), nullptr);
        // Without a game folder, the Enhanced Editions.
        QTRY_COMPARE(familyPane(h)->text(), QStringLiteral("Game: Enhanced Edition"));

        // Automatic: the folder's index says Baldur's Gate II.
        FileDialogRequest asked;
        AfxSetFileDialogHandler([&](const FileDialogRequest& r) -> std::optional<QString> {
            asked = r;
            return bg2;
        });
        ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
        EXPECT_EQ(asked.choiceLabel, QStringLiteral("Game:"));
        EXPECT_EQ(
            asked.choices,
            (QStringList{QStringLiteral("Automatic"), QStringLiteral("Baldur's Gate"),
                         QStringLiteral("Baldur's Gate II"), QStringLiteral("Enhanced Edition")}));
        EXPECT_EQ(AppSettings::GameChoice(), QStringLiteral("auto"));
        QTRY_COMPARE(familyPane(h)->text(), QStringLiteral("Game: Baldur's Gate II"));

        // Chosen by hand: Baldur's Gate, kept in the settings.
        AfxSetFileDialogHandler([&](const FileDialogRequest& r) -> std::optional<QString> {
            EXPECT_EQ(*r.pChoice, 0);
            *r.pChoice = 1;
            return bg2;
        });
        ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
        AfxSetFileDialogHandler({});
        EXPECT_EQ(AppSettings::GameChoice(), QStringLiteral("bg1"));
        QTRY_COMPARE(familyPane(h)->text(), QStringLiteral("Game: Baldur's Gate"));

        // Cancel keeps the choice.
        AfxSetFileDialogHandler([](const FileDialogRequest& r) -> std::optional<QString> {
            *r.pChoice = 3;
            return std::nullopt;
        });
        ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
        AfxSetFileDialogHandler({});
        EXPECT_EQ(AppSettings::GameChoice(), QStringLiteral("bg1"));
    }
    AppSettings::SetGameChoice(QStringLiteral("auto"));
    AppSettings::SetGameFolder(QString());
}

// The real folder dialog: "Game:" and its list under the name, the kept choice selected; the
// user picks another with the keyboard and OK keeps it.
TEST(EffectReading, TheRealGameFolderDialogOffersTheFamilies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bg2 = writeSecondGame(dir);
    QTemporaryDir settings;
    MainWindowHarness h({}, settings.path());
    ASSERT_TRUE(h.Started());
    AppSettings::SetGameChoice(QStringLiteral("bg2"));
    MessageBoxRecorder messages;
    QStringList items;
    int shown = -1;
    bool chosen = false;
    WhenModalOpens([&](QWidget* d) {
        auto* choice = d->findChild<QComboBox*>(QStringLiteral("choice"));
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* dlg = qobject_cast<QFileDialog*>(d);
        if (dlg == nullptr || choice == nullptr || name == nullptr) {
            d->close();
            return;
        }
        // Typed once the folder is listed, as a user would.
        auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
        dlg->setDirectory(dir.path());
        if (view != nullptr) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }));
        }
        for (int i = 0; i < choice->count(); ++i)
            items << choice->itemText(i);
        shown = choice->currentIndex();
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Down);
        name->setFocus();
        QTest::keyClicks(name, bg2);
        QTest::keyClick(name, Qt::Key_Return);
        chosen = true;
    });
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(AppSettings::GameFolder(), QFileInfo(bg2).absoluteFilePath());
    EXPECT_EQ(items, GameFolderChooserTexts());
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(AppSettings::GameChoice(), QStringLiteral("ee"));
    QTRY_COMPARE(familyPane(h)->text(), QStringLiteral("Game: Enhanced Edition"));
    AppSettings::SetGameChoice(QStringLiteral("auto"));
    AppSettings::SetGameFolder(QString());
}

// A game folder of the command line: the pane waits for the index, which start-up does not read,
// and names the family once an effect needs it read.
TEST(EffectReading, ThePaneWaitsForTheIndex)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MainWindowHarness h({QStringLiteral("--game"), writeSecondGame(dir)});
    ASSERT_TRUE(h.Started());
    QTRY_COMPARE(familyPane(h)->text(), QStringLiteral("Game: Automatic"));
    EXPECT_EQ(EffectReading::Instance().Family(), EffectFamily::BaldursGate2);
    QTRY_COMPARE(familyPane(h)->text(), QStringLiteral("Game: Baldur's Gate II"));
}

TEST(EffectReading, EffectRowsHaveTheirSentencesAsTooltips)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString item = writeItem(dir);
    MainWindowHarness h({item});
    ASSERT_TRUE(h.Started());

    h.SelectTab(kStatsTab);
    auto* equipped = h.Control<QTreeWidget>(1028);
    ASSERT_NE(equipped, nullptr);
    ASSERT_EQ(equipped->topLevelItemCount(), 1);
    EXPECT_EQ(equipped->topLevelItem(0)->text(0), QStringLiteral("Effect 0")) << "row text stays";
    EXPECT_EQ(rowTooltip(equipped, 0), QStringLiteral("Damage: 10 fire damage"));
    // The tooltip follows the record.
    h.Doc().GetEquippedEffect(0).parameter1 = 3;
    EXPECT_EQ(rowTooltip(equipped, 0), QStringLiteral("Damage: 3 fire damage"));

    h.SelectTab(kAbilitiesTab);
    auto* target = h.Control<QTreeWidget>(1033);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->topLevelItemCount(), 1);
    EXPECT_EQ(rowTooltip(target, 0), QStringLiteral("Cast spell SPWI304 at level 10"));
    QToolTip::hideText();
}

TEST(EffectReading, SheetAndClipboardCarryTheSentence)
{
    const ItemEffect effect = Effect(12, 10, 0x80000);
    EXPECT_TRUE(ItemSheetContent::EffectLine(effect).endsWith(
        QStringLiteral("; Meaning: Damage: 10 fire damage")))
        << ItemSheetContent::EffectLine(effect).toStdString();

    RecordClipboard::PutEffect(RecordBytes(effect), "equippedEffects[0]");
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("equippedEffects[0].type = 12")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("equippedEffects[0].parameter2 = 524288  # fire damage\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n# Damage: 10 fire damage\n")))
        << text.toStdString();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// File, "Open from Game...": the menu item and its state, the dialog of the game's items driven
// by real keys and clicks, opening an archived item and saving it into the game's override/,
// opening an override file as itself, and what the dialog keeps in the settings.
#include "support/GameFileWriter.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"

#include "app/GameItemListModel.h"
#include "app/OpenFromGameDialog.h"
#include "game/ResourceType.h"
#include "res/CommandIds.h"
#include "views/game/GameSession.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using GW = GameFileWriter;

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

GW::Bytes readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An item as the editor writes it: names, type, price and icon given, with an ability and
// effects, so that a save that lost or moved a record shows.
GW::Bytes itemBytes(int unidentified, int identified, std::uint16_t type, std::uint32_t price,
                    const char* icon)
{
    COrvandelDoc doc;
    ItemHeader& hdr = doc.GetHeader();
    hdr.unidentifiedName.set(unidentified);
    hdr.identifiedName.set(identified);
    hdr.itemType = type;
    hdr.price = static_cast<std::int32_t>(price);
    hdr.inventoryIcon.SetText(icon);
    const int ability = doc.AddAbility();
    doc.GetAbility(ability).quickIcon.SetText("SPWI101");
    doc.GetAbilityEffect(ability, doc.AddAbilityEffect(ability)).type = 12;
    doc.GetEquippedEffect(doc.AddEquippedEffect()).type = 146;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("i.itm"));
    EXPECT_TRUE(doc.OnSaveDocument(QFile::encodeName(file).toStdString()));
    return readBytes(toPath(file));
}

GW::Bytes icon(std::uint32_t colour)
{
    GW::Bam bam;
    bam.palette = {0xFF00FF00, colour};
    GW::Frame f{16, 12, false, std::vector<std::uint8_t>(16 * 12, 1)};
    bam.frames = {f};
    bam.cycles = {{0}};
    return GW::BamV1(bam);
}

// A game of a few items: two archives (one compressed), one item replaced in override/, one
// listed twice, one in an archive that is missing; no override/ unless asked for.
struct ItemGame {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("game"));
    GW::Bytes longSword = itemBytes(1, 2, 0x14, 15, "ISW1H01");
    GW::Bytes dagger = itemBytes(3, 4, 0x10, 2, "IDAGG01");
    GW::Bytes firstAxe = itemBytes(5, 6, 0x19, 99, "");
    GW::Bytes laterAxe = itemBytes(5, 6, 0x19, 7, "");
    GW::Bytes ring = itemBytes(7, 8, 0x0A, 5000, "");
    GW::Bytes overrideRing = itemBytes(7, 8, 0x0A, 1, "");

    explicit ItemGame(bool bOverride = true)
    {
        GW::WriteFile(toPath(folder) / "dialog.tlk", GW::Tlk({{"No text"},
                                                              {"Sword"},
                                                              {"Long Sword"},
                                                              {"Dagger"},
                                                              {"Dagger of Venom"},
                                                              {"Axe"},
                                                              {"Battle Axe"},
                                                              {"Ring"},
                                                              {"Ring of Protection"}}));
        const std::vector<GW::Archive> archives = {
            {"data\\Items.bif",
             {{"SW1H01", ResourceType::Itm, longSword},
              {"AX1H01", ResourceType::Itm, firstAxe},
              {"ISW1H01", ResourceType::Bam, icon(0xFFC00000)}}},
            {"data\\More.bif",
             {{"dagg01", ResourceType::Itm, dagger},
              {"AX1H01", ResourceType::Itm, laterAxe},
              {"RING01", ResourceType::Itm, ring}}},
            {"data\\Gone.bif", {{"GONE01", ResourceType::Itm, dagger}}},
        };
        GW::WriteGame(toPath(folder), archives, {}, {false, true});
        fs::remove(toPath(folder) / "data" / "Gone.bif");
        if (bOverride)
            GW::WriteFile(toPath(folder) / "override" / "ring01.itm", overrideRing);
    }
    fs::path Path(const char* relative) const { return toPath(folder) / relative; }
    QStringList Args() const { return {QStringLiteral("--game"), folder}; }
};

QStringList L(const std::vector<const char*>& texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromLatin1(t);
    return list;
}

OpenFromGameDialog* asDialog(QWidget* w) { return qobject_cast<OpenFromGameDialog*>(w); }

// The texts of one column of the rows shown, top to bottom.
QStringList column(OpenFromGameDialog* d, int c)
{
    QStringList texts;
    GameItemListModel* m = d->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        texts << m->data(m->index(r, c), Qt::DisplayRole).toString();
    return texts;
}

// Opens the dialog with its shortcut, runs driver inside it, and closes it if the driver left
// it open (so that a failed expectation does not hang the test). False when it did not open.
bool withDialog(MainWindowHarness& h, const std::function<void(OpenFromGameDialog*)>& driver)
{
    bool opened = false;
    WhenModalOpens([&](QWidget* w) {
        opened = true;
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
        OpenFromGameDialog* d = asDialog(w);
        EXPECT_NE(d, nullptr) << w->metaObject()->className();
        if (d != nullptr)
            driver(d);
        if (w->isVisible())
            static_cast<QDialog*>(w)->reject();
    });
    h.Frame().UpdateCommandUI();
    // No window manager gives the focus back once a dialog has closed.
    QApplication::setActiveWindow(h.Window());
    (void)QTest::qWaitForWindowActive(h.Window());
    QTest::keyClick(h.Window(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::setActiveWindow(h.Window());
    (void)QTest::qWaitForWindowActive(h.Window());
    return opened;
}

QLabel* messagePane(MainWindowHarness& h)
{
    return h.Window()->statusBar()->findChild<QLabel*>(QStringLiteral("message"));
}

// Fails the test if a file dialog opens while it lives.
struct NoFileDialog {
    NoFileDialog()
    {
        AfxSetFileDialogHandler([](const FileDialogRequest& r) -> std::optional<QString> {
            ADD_FAILURE() << "a file dialog opened: " << r.title.toStdString();
            return std::nullopt;
        });
    }
    ~NoFileDialog() { AfxSetFileDialogHandler({}); }
    NoFileDialog(const NoFileDialog&) = delete;
    NoFileDialog& operator=(const NoFileDialog&) = delete;
};
} // namespace

TEST(GameItems, MenuItemFollowsOpenAndNeedsAGameFolder)
{
    ItemGame game;
    {
        MainWindowHarness h;
        ASSERT_TRUE(h.Started());
        QMenu* file = nullptr;
        for (QAction* a : h.Window()->menuBar()->actions())
            if (a->text() == QStringLiteral("&File"))
                file = a->menu();
        ASSERT_NE(file, nullptr);
        const QList<QAction*> items = file->actions();
        const qsizetype open = items.indexOf(h.Action(ID_FILE_OPEN));
        ASSERT_GE(open, 0);
        ASSERT_LT(open + 1, items.size());
        QAction* fromGame = items.at(open + 1);
        EXPECT_EQ(fromGame, h.Action(ID_FILE_OPEN_FROM_GAME));
        EXPECT_EQ(fromGame->text(), QStringLiteral("Open from &Game...\tCtrl+Shift+O"));
        EXPECT_EQ(items.at(open + 2), h.Action(ID_FILE_SAVE));
        // Greyed without a game folder, and its prompt says why when the mouse is on it.
        h.Frame().UpdateCommandUI();
        EXPECT_FALSE(fromGame->isEnabled());
        QMenuBar* bar = h.Window()->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
        QTest::mouseMove(file, file->actionGeometry(fromGame).center());
        QLabel* pane = messagePane(h);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text().contains(u"needs a game folder"); }))
            << pane->text().toStdString();
        QTest::keyClick(file, Qt::Key_Escape);
        QTest::keyClick(h.Window(), Qt::Key_Escape);
        // The shortcut does nothing then.
        bool opened = withDialog(h, [](OpenFromGameDialog*) {});
        EXPECT_FALSE(opened);
        // The toolbar is as it was.
        auto* toolBar = qobject_cast<QToolBar*>(h.Frame().m_wndToolBar.GetSafeHwnd());
        ASSERT_NE(toolBar, nullptr);
        EXPECT_FALSE(toolBar->actions().contains(fromGame));
        EXPECT_EQ(toolBar->findChild<QWidget*>(QString::number(ID_FILE_OPEN_FROM_GAME)), nullptr);
    }
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    h.Frame().UpdateCommandUI();
    EXPECT_TRUE(h.Action(ID_FILE_OPEN_FROM_GAME)->isEnabled());
}

// The road of an archived item: found by typing, Down, Enter; a new document named after it;
// one field changed; Save writes override/NAME.ITM (the folder made) without asking, and the
// archive stays as it was.
TEST(GameItems, ArchivedItemOpensByKeysAndSavesIntoOverride)
{
    ItemGame game(false);
    const GW::Bytes archiveBefore = readBytes(game.Path("data/Items.bif"));
    const GW::Bytes keyBefore = readBytes(game.Path("chitin.key"));
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    MessageBoxRecorder messages;
    NoFileDialog noFileDialog;
    bool checked = false;
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Open from Game"));
        EXPECT_EQ(QApplication::focusWidget(), d->FilterBox());
        EXPECT_EQ(column(d, GameItemListModel::Name),
                  L({"AX1H01", "DAGG01", "GONE01", "RING01", "SW1H01"}));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("long s"));
        EXPECT_EQ(column(d, GameItemListModel::Name), L({"SW1H01"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), d->List());
        EXPECT_EQ(d->List()->currentIndex().row(), 0);
        checked = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    }));
    ASSERT_TRUE(checked);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(h.Doc().GetTitle(), "SW1H01.ITM");
    EXPECT_TRUE(h.Doc().GetPathName().empty());
    EXPECT_FALSE(h.Doc().IsModified());
    EXPECT_TRUE(h.Window()->windowTitle().startsWith(QStringLiteral("SW1H01.ITM - ")));
    const QString status = messagePane(h)->text();
    EXPECT_TRUE(status.contains(QStringLiteral("data\\Items.bif"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("override/SW1H01.ITM"))) << status.toStdString();
    // The pages' texts work as for a file in the game.
    auto* text = h.Control<QLineEdit>(1007);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Long Sword"));

    // One field changed by typing: the identified name's string reference (bytes 12 to 15).
    auto* number = h.Control<QLineEdit>(1010);
    ASSERT_NE(number, nullptr);
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("6"));
    EXPECT_TRUE(h.Doc().IsModified());
    QTest::keyClick(h.Window(), Qt::Key_S, Qt::ControlModifier);

    const fs::path saved = game.Path("override/SW1H01.ITM");
    ASSERT_TRUE(fs::exists(saved));
    GW::Bytes expected = game.longSword;
    GW::PutU32(expected, 12, 6);
    EXPECT_EQ(readBytes(saved), expected);
    EXPECT_EQ(readBytes(game.Path("data/Items.bif")), archiveBefore);
    EXPECT_EQ(readBytes(game.Path("chitin.key")), keyBefore);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_FALSE(h.Doc().IsModified());
    EXPECT_TRUE(h.IsCurrentFile(QFile::decodeName(saved.c_str())));
    EXPECT_TRUE(h.Window()->windowTitle().startsWith(QStringLiteral("SW1H01.ITM - ")));

    // The next look lists it from override/, where it now is, with its new name (the old
    // filter, kept, no longer finds it).
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        EXPECT_EQ(d->FilterBox()->text(), QStringLiteral("long s"));
        EXPECT_EQ(d->Model()->rowCount(), 0);
        d->FilterBox()->clear();
        const int row = d->Model()->RowOf("SW1H01");
        ASSERT_GE(row, 0);
        EXPECT_EQ(
            d->Model()->data(d->Model()->index(row, GameItemListModel::Where), Qt::DisplayRole),
            QStringLiteral("override"));
        EXPECT_EQ(d->Model()->data(d->Model()->index(row, GameItemListModel::IdentifiedName),
                                   Qt::DisplayRole),
                  QStringLiteral("Battle Axe"));
    }));
}

// The columns of each row: names from the string table, the page's type name, the price and
// where it is; the later of two index entries, the override file over the archive, the entry
// of a missing archive with its reason.
TEST(GameItems, RowsShowWhatTheGameWouldLoad)
{
    ItemGame game;
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        d->FilterBox()->clear();
        struct Row {
            const char* name;
            const char* identified;
            const char* type;
            const char* price;
            const char* where;
        } rows[] = {
            {"AX1H01", "Battle Axe", "19 1-Handed Axe", "7", "data\\More.bif"},
            {"DAGG01", "Dagger of Venom", "10 Dagger", "2", "data\\More.bif"},
            {"RING01", "Ring of Protection", "0A Ring", "1", "override"},
            {"SW1H01", "Long Sword", "14 Large Swords", "15", "data\\Items.bif"},
        };
        GameItemListModel* m = d->Model();
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            const int row = m->RowOf(r.name);
            ASSERT_GE(row, 0);
            const char* want[] = {r.name, r.identified, r.type, r.price, r.where};
            for (int c = 0; c < GameItemListModel::ColumnCount; ++c)
                EXPECT_EQ(m->data(m->index(row, c), Qt::DisplayRole).toString(),
                          QString::fromLatin1(want[c]))
                    << c;
        }
        const int gone = m->RowOf("GONE01");
        ASSERT_GE(gone, 0);
        EXPECT_TRUE(m->data(m->index(gone, GameItemListModel::IdentifiedName), Qt::DisplayRole)
                        .toString()
                        .contains(QStringLiteral("Gone.bif")));
        // The icon of a row on screen is the game's picture.
        const QVariant decoration =
            m->data(m->index(m->RowOf("SW1H01"), GameItemListModel::Name), Qt::DecorationRole);
        const QIcon picture = decoration.value<QIcon>();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.pixmap(QSize(32, 32)).size(), QSize(16, 12)); // never scaled up
        const QStringList headers = L({"Name", "Identified name", "Type", "Price", "Where"});
        for (int c = 0; c < GameItemListModel::ColumnCount; ++c)
            EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers.at(c));
    }));
}

// Typing filters on the resource name and both names' texts, in any case, at once.
TEST(GameItems, TypingFiltersOnNamesAndTexts)
{
    ItemGame game;
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    const struct {
        const char* typed;
        std::vector<const char*> shown;
    } cases[] = {
        {"dagg", {"DAGG01"}},          // resource name, other case
        {"VENOM", {"DAGG01"}},         // identified name
        {"axe", {"AX1H01"}},           // unidentified and identified
        {"sword", {"SW1H01"}},         // unidentified "Sword"
        {"1h0", {"AX1H01", "SW1H01"}}, // part of two names
        {"nothing such", {}},          // no row: nothing to open
    };
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        QPushButton* open = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Open"))
                open = b;
        ASSERT_NE(open, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            d->FilterBox()->selectAll();
            QTest::keyClicks(d->FilterBox(), QString::fromLatin1(c.typed));
            EXPECT_EQ(column(d, GameItemListModel::Name), L(c.shown));
            EXPECT_EQ(open->isEnabled(), !c.shown.empty());
            // A row is current whenever there is one, for Enter: the one before where it is
            // still shown, else the first.
            EXPECT_EQ(d->List()->currentIndex().isValid(), !c.shown.empty());
        }
        // Enter with no row leaves the dialog open.
        QTest::keyClick(d->FilterBox(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
    }));
}

// Escape and Cancel close the dialog and change nothing: no document, no question.
TEST(GameItems, EscapeAndCancelChangeNothing)
{
    ItemGame game;
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    h.Doc().GetHeader().price = 77;
    h.Doc().SetModifiedFlag(true);
    MessageBoxRecorder messages;
    for (const bool bEscape : {true, false}) {
        SCOPED_TRACE(bEscape ? "Escape" : "Cancel");
        bool closed = false;
        ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
            QTest::keyClicks(d->FilterBox(), QStringLiteral("sw"));
            if (bEscape) {
                QTest::keyClick(d->List(), Qt::Key_Escape);
            } else {
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Cancel"))
                        QTest::mouseClick(b, Qt::LeftButton);
            }
            closed = !d->isVisible();
        }));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(h.Doc().GetHeader().price.get(), 77);
        EXPECT_TRUE(h.Doc().IsModified());
        EXPECT_EQ(h.Doc().GetTitle(), "Untitled");
    }
}

// A click on a column header sorts by it, a second click the other way; the filter and the
// sort are there again the next time the dialog opens, also after a restart.
TEST(GameItems, HeaderSortsAndFilterAndSortAreKept)
{
    ItemGame game;
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    {
        MainWindowHarness h(game.Args(), settings.path());
        ASSERT_TRUE(h.Started());
        ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
            QHeaderView* header = d->List()->header();
            const auto clickHeader = [&](int c) {
                QTest::mouseClick(
                    header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                           header->height() / 2));
            };
            clickHeader(GameItemListModel::Price);
            EXPECT_EQ(column(d, GameItemListModel::Price), L({"", "1", "2", "7", "15"}));
            // The current row stays on its item.
            ASSERT_NE(d->Model()->EntryAt(d->List()->currentIndex().row()), nullptr);
            EXPECT_EQ(d->Model()->EntryAt(d->List()->currentIndex().row())->name, "AX1H01");
            clickHeader(GameItemListModel::Price);
            EXPECT_EQ(column(d, GameItemListModel::Price), L({"15", "7", "2", "1", ""}));
            clickHeader(GameItemListModel::IdentifiedName);
            EXPECT_EQ(column(d, GameItemListModel::Name).mid(1),
                      L({"AX1H01", "DAGG01", "SW1H01", "RING01"}));
            clickHeader(GameItemListModel::Type);
            clickHeader(GameItemListModel::Type);
            QTest::keyClicks(d->FilterBox(), QStringLiteral("a"));
            EXPECT_EQ(column(d, GameItemListModel::Name),
                      L({"AX1H01", "DAGG01"})); // by type, 0x19 first
            QTest::keyClick(d->FilterBox(), Qt::Key_Escape);
        }));
    }
    MainWindowHarness h(game.Args(), settings.path());
    ASSERT_TRUE(h.Started());
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        EXPECT_EQ(d->FilterBox()->text(), QStringLiteral("a"));
        EXPECT_EQ(d->FilterBox()->selectedText(), QStringLiteral("a")); // typing replaces it
        EXPECT_EQ(d->List()->header()->sortIndicatorSection(), GameItemListModel::Type);
        EXPECT_EQ(d->List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(column(d, GameItemListModel::Name), L({"AX1H01", "DAGG01"}));
    }));
}

// An item in override/ is that file: opened as it, saved into it, a recent file.
TEST(GameItems, OverrideItemIsItsFile)
{
    ItemGame game;
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        QTest::keyClicks(d->FilterBox(), QStringLiteral("ring"));
        QTest::keyClick(d->FilterBox(), Qt::Key_Return);
    }));
    const fs::path file = game.Path("override/ring01.itm");
    EXPECT_TRUE(h.IsCurrentFile(QFile::decodeName(file.c_str())));
    EXPECT_EQ(h.Doc().GetHeader().price.get(), 1);
    NoFileDialog noFileDialog;
    h.Doc().GetHeader().price = 2;
    h.Doc().SetModifiedFlag(true);
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_SAVE));
    GW::Bytes expected = game.overrideRing;
    GW::PutU32(expected, 0x34, 2);
    EXPECT_EQ(readBytes(file), expected);
}

// A double click opens the row's item; an item whose archive is missing is refused with a
// message that names it, and the document stays.
TEST(GameItems, DoubleClickOpensAndMissingArchiveIsRefused)
{
    ItemGame game;
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    MessageBoxRecorder messages;
    const auto doubleClick = [&](const char* name) {
        return withDialog(h, [&](OpenFromGameDialog* d) {
            d->FilterBox()->clear();
            const QModelIndex index = d->Model()->index(d->Model()->RowOf(name), 1);
            const QRect r = d->List()->visualRect(index);
            QTest::mouseClick(d->List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            QTest::mouseDClick(d->List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        });
    };
    ASSERT_TRUE(doubleClick("DAGG01"));
    EXPECT_EQ(h.Doc().GetTitle(), "DAGG01.ITM");
    EXPECT_EQ(h.Doc().GetHeader().price.get(), 2);
    ASSERT_TRUE(doubleClick("GONE01"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.at(0).contains(QStringLiteral("GONE01.ITM")));
    EXPECT_TRUE(messages.texts.at(0).contains(QStringLiteral("Gone.bif")))
        << messages.texts.at(0).toStdString();
    EXPECT_EQ(h.Doc().GetTitle(), "DAGG01.ITM");
}

// An archived item the reader gives up on is reported as a failed open naming it; the edited
// item it was to replace was asked about first, and the document starts afresh.
TEST(GameItems, AnArchivedItemThatCannotBeReadIsAFailedOpen)
{
    ItemGame game(false);
    // Two abilities whose effects would be numbered past what the format holds.
    GW::Bytes bad(114 + 2 * 56, 0);
    std::memcpy(bad.data(), "ITM V1  ", 8);
    bad[0x68] = 2;
    bad[0x70] = 0xFF;
    bad[0x71] = 0xFF;
    bad[114 + 0x1E] = 1;
    bad[114 + 56 + 0x1E] = 1;
    GW::WriteGame(toPath(game.folder), {{"data\\Bad.bif", {{"BAD01", ResourceType::Itm, bad}}}});
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    h.Doc().GetHeader().price = 77;
    h.Doc().SetModifiedFlag(true);
    MessageBoxRecorder messages;
    messages.answers = {IDNO, IDOK};
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        QTest::keyClicks(d->FilterBox(), QStringLiteral("bad01"));
        QTest::keyClick(d->FilterBox(), Qt::Key_Return);
    }));
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), QStringLiteral("Save changes to Untitled?"));
    EXPECT_TRUE(
        messages.texts.at(1).startsWith(QStringLiteral("Failed to open document.\nBAD01.ITM: ")))
        << messages.texts.at(1).toStdString();
    EXPECT_EQ(h.Doc().GetTitle(), "Untitled");
    EXPECT_EQ(h.Doc().GetHeader().price.get(), 0);
    EXPECT_FALSE(h.Doc().IsModified());
    // Save is no longer bound for the game.
    EXPECT_TRUE(h.Doc().GetSaveTarget().empty());
}

// "Save changes...?" guards the way from an edit: before an item of the game replaces an
// edited one, and before New replaces an edited archived item, whose Yes saves into override/.
TEST(GameItems, SaveChangesGuardsEveryWayFromAnEdit)
{
    ItemGame game(false);
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    h.Doc().GetHeader().price = 77;
    h.Doc().SetModifiedFlag(true);
    MessageBoxRecorder messages;
    NoFileDialog noFileDialog;
    const auto openSword = [&] {
        return withDialog(h, [&](OpenFromGameDialog* d) {
            QTest::keyClicks(d->FilterBox(), QStringLiteral("SW1H01"));
            QTest::keyClick(d->FilterBox(), Qt::Key_Return);
        });
    };
    messages.answers = {IDCANCEL};
    ASSERT_TRUE(openSword());
    ASSERT_EQ(messages.texts, QStringList{QStringLiteral("Save changes to Untitled?")});
    EXPECT_EQ(h.Doc().GetHeader().price.get(), 77);
    EXPECT_EQ(h.Doc().GetTitle(), "Untitled");

    messages.texts.clear();
    messages.answers = {IDNO};
    ASSERT_TRUE(openSword());
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(h.Doc().GetTitle(), "SW1H01.ITM");
    EXPECT_EQ(h.Doc().GetHeader().price.get(), 15);

    h.Doc().GetHeader().price = 16;
    h.Doc().SetModifiedFlag(true);
    messages.texts.clear();
    messages.answers = {IDYES};
    ASSERT_TRUE(h.NewDocument());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Save changes to SW1H01.ITM?")});
    GW::Bytes expected = game.longSword;
    GW::PutU32(expected, 0x34, 16);
    EXPECT_EQ(readBytes(game.Path("override/SW1H01.ITM")), expected);
    EXPECT_EQ(h.Doc().GetTitle(), "Untitled");
}

// A file that appeared at the place Save would write since the item was opened (another editor
// saved it there) is not replaced without asking; No goes to Save As.
TEST(GameItems, SaveDoesNotReplaceAFileThatAppearedWithoutAsking)
{
    ItemGame game(false);
    MainWindowHarness h(game.Args());
    ASSERT_TRUE(h.Started());
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        QTest::keyClicks(d->FilterBox(), QStringLiteral("SW1H01"));
        QTest::keyClick(d->FilterBox(), Qt::Key_Return);
    }));
    ASSERT_EQ(h.Doc().GetTitle(), "SW1H01.ITM");
    const fs::path target = game.Path("override/SW1H01.ITM");
    GW::WriteFile(target, game.dagger);
    h.Doc().GetHeader().price = 16;
    h.Doc().SetModifiedFlag(true);
    MessageBoxRecorder messages;
    messages.answers = {IDNO};
    const QString elsewhere = game.dir.filePath(QStringLiteral("elsewhere.itm"));
    {
        MainWindowHarness::PreparedName name(elsewhere);
        ASSERT_TRUE(h.TriggerCommand(ID_FILE_SAVE));
    }
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.at(0).contains(QStringLiteral("already exists")));
    EXPECT_EQ(readBytes(target), game.dagger);
    EXPECT_TRUE(h.IsCurrentFile(elsewhere));
    EXPECT_FALSE(h.Doc().IsModified());
}

// Icons are looked up for the rows on screen only, not for every row of a large game.
TEST(GameItems, IconsAreLookedUpForTheRowsOnScreenOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("game"));
    std::vector<GW::Resource> files;
    const GW::Bytes bam = icon(0xFF2040C0);
    const GW::Bytes item = itemBytes(-1, -1, 1, 1, "");
    for (int i = 0; i < 2000; ++i) {
        const std::string n = std::to_string(10000 + i);
        GW::Bytes named = item;
        std::memcpy(&named[0x3A], ("IC" + n).data(), 7); // the inventory icon
        files.push_back({"IT" + n, ResourceType::Itm, named});
        files.push_back({"IC" + n, ResourceType::Bam, bam});
    }
    GW::WriteGame(toPath(folder), {{"data\\Many.bif", files}});
    MainWindowHarness h({QStringLiteral("--game"), folder});
    ASSERT_TRUE(h.Started());
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        d->FilterBox()->clear();
        QApplication::processEvents();
        d->List()->viewport()->repaint();
        ASSERT_EQ(d->Model()->rowCount(), 2000);
        const std::size_t onScreen = d->List()->viewport()->height() / 16 + 2;
        EXPECT_GT(d->Model()->IconLookups(), 0U);
        EXPECT_LT(d->Model()->IconLookups(), 10 * onScreen);
    }));
}

// The picture of the dialog for the documentation ($ORVANDEL_SCREENSHOT_DIR, else "screenshots"
// in the build tree): the items and icons of one corpus mod in a game's archive, a few of them in
// override/, with names from a string table written for the picture.
TEST(GameItems, Screenshot)
{
    const fs::path items = fs::path(ORVANDEL_CORPUS_DIR) / "Argent77__A7-WaresOfThePlanes";
    const fs::path icons =
        fs::path(ORVANDEL_CORPUS_DIR).parent_path() / "bam" / "Argent77__A7-WaresOfThePlanes";
    if (!fs::is_directory(items) || !fs::is_directory(icons))
        GTEST_SKIP() << "no corpus at " << items;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = toPath(dir.filePath(QStringLiteral("game")));
    GW::Archive itemArchive{"data\\A7Items.bif", {}};
    GW::Archive iconArchive{"data\\A7Icons.bif", {}};
    std::vector<GW::TlkString> strings;
    const auto nameAt = [&](std::int32_t ref, const std::string& text) {
        if (ref < 0 || ref > 200000)
            return;
        if (strings.size() <= static_cast<std::size_t>(ref))
            strings.resize(static_cast<std::size_t>(ref) + 1, GW::TlkString{"", 0});
        if (strings[static_cast<std::size_t>(ref)].text.empty())
            strings[static_cast<std::size_t>(ref)] = {text};
    };
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(items))
        files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        GW::Bytes bytes = readBytes(f);
        if (bytes.size() < 0x42)
            continue;
        std::string name = f.stem().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The page's type name without its number: "Amulet", "1-Handed Axe".
        const QString type =
            GameItemListModel::TypeName(static_cast<std::uint16_t>(bytes[0x1C] | bytes[0x1D] << 8));
        const std::string word = type.section(u' ', 1).toStdString();
        const auto ref = [&](std::size_t at) {
            return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                             static_cast<std::uint32_t>(bytes[at + 3]) << 24);
        };
        nameAt(ref(0x08), word);
        nameAt(ref(0x0C), word + " of the Planes");
        if (name.back() == '5') // a few, to show the column "Where" both ways
            GW::WriteFile(folder / "override" / f.filename(), bytes);
        else
            itemArchive.files.push_back({name, ResourceType::Itm, std::move(bytes)});
    }
    for (const auto& f : fs::directory_iterator(icons))
        iconArchive.files.push_back(
            {f.path().stem().string(), ResourceType::Bam, readBytes(f.path())});
    GW::WriteGame(folder, {itemArchive, iconArchive});
    GW::WriteFile(folder / "dialog.tlk", GW::Tlk(strings));

    MainWindowHarness h({QStringLiteral("--game"), QFile::decodeName(folder.c_str())});
    ASSERT_TRUE(h.Started());
    const QString out = qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR").isEmpty()
                            ? QStringLiteral("screenshots")
                            : qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR");
    ASSERT_TRUE(QDir().mkpath(out));
    bool saved = false;
    ASSERT_TRUE(withDialog(h, [&](OpenFromGameDialog* d) {
        // The named items first: by identified name, Z to A.
        QHeaderView* header = d->List()->header();
        const int c = GameItemListModel::IdentifiedName;
        const QPoint middle(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        // The current row kept its item through the sort; from the top, the third row.
        QTest::keyClick(d->FilterBox(), Qt::Key_Down);
        QTest::keyClick(d->List(), Qt::Key_Home);
        QTest::keyClick(d->List(), Qt::Key_Down);
        QTest::keyClick(d->List(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_GT(d->Model()->rowCount(), 20);
        const int wand = d->Model()->RowOf("A7-WA04");
        EXPECT_EQ(d->Model()->data(d->Model()->index(wand, 1), Qt::DisplayRole).toString(),
                  QStringLiteral("Wand of the Planes"));
        EXPECT_GT(d->Model()->IconLookups(), 0U);
        const QPixmap shot = d->grab();
        saved = !shot.isNull() && shot.save(out + QStringLiteral("/open-from-game.png"));
    }));
    EXPECT_TRUE(saved);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// What a game and a mod's own folders add to the pages of the real main window: the texts of the
// string references on General, the icons on Graphics and Abilities; and without either, pages
// exactly as they were.
#include "support/GameFileWriter.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"
#include "support/PageHarness.h"
#include "support/PdfText.h"
#include "views/PageTestSupport.h"

#include "framework/AfxPrintDialog.h"
#include "framework/CFrameWnd.h"
#include "game/BamDecoder.h"
#include "game/ResourceFinder.h"
#include "game/ResourceType.h"
#include "res/CommandIds.h"
#include "views/CAbilityView.h"
#include "views/CGeneralView.h"
#include "views/CGraphicsView.h"
#include "views/game/GameSession.h"
#include "views/game/IconPicture.h"
#include "views/game/PageExtras.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// Readable texts in the failure messages.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {
namespace fs = std::filesystem;
using GW = GameFileWriter;
constexpr int kGeneralTab = 0, kGraphicsTab = 1, kAbilitiesTab = 4;

// The text of a read-only box of the General page, single- or multi-line.
QString boxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        return multi->toPlainText();
    return QStringLiteral("<no box>");
}

// Replaces the text of a box by typing over it, as a user does (never emptying a number box,
// which would ask for an integer).
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The additions a page carries: its pictures and the "Pictures" group box.
qsizetype additionsOn(CFormView* page)
{
    QWidget* form = page->GetFormWidget();
    return form->findChildren<IconPicture*>().size() +
           (form->findChild<QGroupBox*>(QStringLiteral("pictures")) != nullptr ? 1 : 0);
}

// An item saved at path with the given names and string references.
void writeItem(const QString& path, const char* inventory = "", int identifiedName = 0,
               const char* ground = "", const char* description = "", const char* quick = nullptr)
{
    COrvandelDoc doc;
    ItemHeader& hdr = doc.GetHeader();
    hdr.inventoryIcon.SetText(inventory);
    hdr.groundIcon.SetText(ground);
    hdr.descriptionIcon.SetText(description);
    hdr.identifiedName.set(identifiedName);
    if (quick != nullptr)
        doc.GetAbility(doc.AddAbility()).quickIcon.SetText(quick);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
}

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

// A BAM of one frame: w x h, index 0 (green, transparent) on the border, colour inside.
GW::Bytes framedBam(int w, int h, std::uint32_t colour, bool rle = false)
{
    GW::Bam bam;
    bam.palette = {0xFF00FF00, colour};
    GW::Frame f;
    f.width = w;
    f.height = h;
    f.rle = rle;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.indexes.push_back(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 0 : 1);
    bam.frames.push_back(f);
    bam.cycles = {{0}};
    return GW::BamV1(bam);
}

// The frame the library decodes from a BAM file's bytes, as a picture.
QImage decoded(const GW::Bytes& bytes)
{
    const IconImage icon = BamDecoder::DecodeIcon(bytes.data(), bytes.size());
    if (!icon.IsShown())
        return {};
    return QImage(icon.image.pixels.data(), icon.image.width, icon.image.height,
                  icon.image.width * 4, QImage::Format_RGBA8888)
        .copy();
}

// A small game: texts in UTF-8 and in Windows-1252, icons in an archive, one of them replaced
// by a file in override/.
struct SmallGame {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("game"));
    GW::Bytes inventory = framedBam(10, 6, 0xFFC00000);
    GW::Bytes ground = framedBam(40, 20, 0xFF0000C0, true);
    GW::Bytes archivedDescription = framedBam(8, 8, 0xFF808080);
    GW::Bytes description = GW::Bamc(framedBam(600, 150, 0xFF00A0A0));
    GW::Bytes quick = framedBam(32, 32, 0xFFE0E000);

    SmallGame()
    {
        std::vector<GW::TlkString> strings = {
            {"No text"},
            {"\xC3\x89p\xC3\xA9"
             "e de lumi\xC3\xA8re"},   // UTF-8
            {"Caf\xE9 cr\xE8me \x80"}, // Windows-1252
            {"", 0},                   // unused entry
            {"First line\nSecond line"},
            {"\x93Quoted\x94"},
        };
        GW::WriteFile(toPath(folder) / "dialog.tlk", GW::Tlk(strings));
        GW::WriteGame(
            toPath(folder),
            {{"data\\Icons.bif",
              {{"GINV", ResourceType::Bam, inventory},
               {"GGRND", ResourceType::Bam, ground},
               {"GDESC", ResourceType::Bam, archivedDescription},
               {"GQUICK", ResourceType::Bam, quick},
               {"GV2", ResourceType::Bam,
                GW::Bytes{'B', 'A', 'M', ' ', 'V', '2', ' ', ' ', 0, 0, 0, 0, 0, 0, 0, 0,
                          0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0}}}}});
        GW::WriteFile(toPath(folder) / "override" / "gdesc.bam", description);
    }
    QString Item(const QString& name) const
    {
        return dir.filePath(QStringLiteral("items/") + name);
    }
};

// The picture of accessible name name on the page shown, or nullptr.
IconPicture* picture(MainWindowHarness& h, const char* name)
{
    for (IconPicture* p : h.CurrentPage()->GetFormWidget()->findChildren<IconPicture*>())
        if (p->accessibleName() == QString::fromLatin1(name))
            return p;
    return nullptr;
}

// Checks the picture on screen: its own size when it fits, every opaque pixel as decoded and
// every transparent one showing the page's background.
void expectDrawn(IconPicture* shown, const QImage& frame)
{
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(shown->Image(), frame);
    const QRect r = shown->PictureRect();
    ASSERT_LE(frame.width(), shown->width());
    ASSERT_LE(frame.height(), shown->height());
    EXPECT_EQ(r.size(), frame.size());
    QWidget* form = shown->parentWidget();
    const QImage screen =
        form->grab(shown->geometry()).toImage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(screen.size(), shown->size()); // the tests' screens have no scaling
    const QColor background = form->palette().color(QPalette::Window);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QColor want = frame.pixelColor(x, y);
            const QColor got = screen.pixelColor(r.x() + x, r.y() + y);
            if (want.alpha() == 255) {
                ASSERT_EQ(got.rgb(), want.rgb()) << x << "," << y;
            } else if (want.alpha() == 0) {
                ASSERT_EQ(got.rgb(), background.rgb()) << x << "," << y;
            }
        }
}

QLabel* messagePane(MainWindowHarness& h)
{
    return h.Window()->statusBar()->findChild<QLabel*>(QStringLiteral("message"));
}
} // namespace

// Without a game and without icons beside the item, no page gains a widget or a text.
TEST(GamePages, WithoutGameOrIconsThePagesAreAsBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString item = dir.filePath(QStringLiteral("mod/itm/a.itm"));
    writeItem(item, "SW1H01", 1);
    // Files beside it, but no icons.
    writeItem(dir.filePath(QStringLiteral("mod/other/b.itm")));
    for (const QString& file : {QString(), item}) {
        SCOPED_TRACE(file.toStdString());
        MainWindowHarness h(file.isEmpty() ? QStringList() : QStringList{file});
        ASSERT_TRUE(h.Started());
        EXPECT_FALSE(GameSession::Instance().HasSources());
        for (int tab : {kGeneralTab, kGraphicsTab, kAbilitiesTab}) {
            h.SelectTab(tab);
            ASSERT_NE(h.CurrentPage(), nullptr);
            EXPECT_EQ(additionsOn(h.CurrentPage()), 0) << tab;
        }
        h.SelectTab(kGeneralTab);
        auto* number = h.Control<QLineEdit>(1010);
        ASSERT_NE(number, nullptr);
        typeInto(number, QStringLiteral("3"));
        EXPECT_EQ(h.Doc().GetHeader().identifiedName.get(), 3);
        for (int box : {1007, 1008, 1025, 1019})
            EXPECT_EQ(boxText(h.Control(box)), QString()) << box;
        h.SelectTab(kAbilitiesTab);
        QTest::mouseClick(h.Control(1011), Qt::LeftButton); // "New" ability
        typeInto(h.Control<QLineEdit>(1027), QStringLiteral("SW1H01"));
        EXPECT_EQ(additionsOn(h.CurrentPage()), 0);
    }
}

// Without a game and without icons beside the item, a page given its additions by the tab view's
// hook is, pixel for pixel and child for child, the page without the hook, also after typing into
// the boxes the additions follow.
TEST(GamePages, WithoutGameOrIconsThePagesDrawAsWithoutTheHook)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString item = dir.filePath(QStringLiteral("mod/itm/a.itm"));
    writeItem(item, "SW1H01", 1, "GSW1H01", "CSW1H01", "ISW1H01");
    writeItem(dir.filePath(QStringLiteral("mod/other/b.itm")));
    GameSession::Instance().Reset();
    GameSession::Instance().SetItemFile(item);
    struct Case {
        const CRuntimeClass* page;
        int box;
        const char* typed;
    } cases[] = {
        {RUNTIME_CLASS(CGeneralView), 1010, "7"},
        {RUNTIME_CLASS(CGraphicsView), 1027, "X"},
        {RUNTIME_CLASS(CAbilityView), 1027, "X"},
    };
    // What a page draws and holds, once made and once typed into; made in the same window
    // each time, so that both see the same window activation.
    struct Seen {
        QImage made, typed;
        qsizetype widgets = 0;
        QString text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page->m_lpszClassName);
        PageHarness h(c.page);
        auto see = [&](bool bHooked) {
            Seen seen;
            EXPECT_TRUE(h.Doc().OnOpenDocument(toPath(item).string()));
            CFormView* page = h.CreatePage();
            if (page == nullptr)
                return seen;
            if (bHooked)
                PageExtras::AttachTo(page);
            QCoreApplication::processEvents();
            seen.made = page->GetFormWidget()->grab().toImage();
            auto* box = h.Control<QLineEdit>(c.box);
            if (box == nullptr)
                return seen;
            box->setFocus();
            box->end(false);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            box->clearFocus();
            QCoreApplication::processEvents();
            seen.typed = page->GetFormWidget()->grab().toImage();
            // Widgets only: the additions' own object sits on the form in every case.
            seen.widgets = page->GetFormWidget()->findChildren<QWidget*>().size();
            seen.text = box->text();
            return seen;
        };
        // The first page made in a window takes the focus, later ones do not.
        see(false);
        const Seen plain = see(false);
        const Seen hooked = see(true);
        ASSERT_FALSE(plain.typed.isNull());
        EXPECT_EQ(hooked.widgets, plain.widgets);
        EXPECT_EQ(hooked.text, plain.text);
        EXPECT_TRUE(hooked.made == plain.made);
        EXPECT_TRUE(hooked.typed == plain.typed);
    }
    GameSession::Instance().Reset();
}

// The read-only boxes show the texts of the numbers beside them, in UTF-8 and Windows-1252, and
// follow the numbers as they are typed or stepped; -1, an unused entry and a number past the
// table show nothing. The stored bytes are the page's alone.
TEST(GamePages, GeneralShowsTheTextsOfTheStringReferences)
{
    SmallGame game;
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "", 1);
    {
        COrvandelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(toPath(item).string()));
        doc.GetHeader().identifiedDescription.set(4);
        doc.GetHeader().unidentifiedName.set(-1);
        doc.GetHeader().unidentifiedDescription.set(2);
        ASSERT_TRUE(doc.OnSaveDocument(toPath(item).string()));
    }
    MainWindowHarness h({QStringLiteral("--game"), game.folder, item});
    ASSERT_TRUE(h.Started());
    ASSERT_EQ(h.CurrentTab(), kGeneralTab);
    const QString epee = QString::fromUtf8("\xC3\x89p\xC3\xA9"
                                           "e de lumi\xC3\xA8re");
    const QString cafe = QString::fromUtf8("Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC");
    EXPECT_EQ(boxText(h.Control(1007)), epee);
    EXPECT_EQ(boxText(h.Control(1008)), QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(h.Control<QLineEdit>(1024)->text(), QStringLiteral("-1"));
    EXPECT_EQ(boxText(h.Control(1025)), QString());
    EXPECT_EQ(boxText(h.Control(1019)), cafe);

    // Typed numbers, one keystroke at a time.
    auto* number = h.Control<QLineEdit>(1010);
    struct Case {
        const char* typed;
        QString shown;
    } cases[] = {
        {"2", cafe},
        {"5", QString::fromUtf8("\xE2\x80\x9CQuoted\xE2\x80\x9D")},
        {"3", QString()}, // unused entry
        {"6", QString()}, // past the table
        {"0", QStringLiteral("No text")},
        {"99999", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(number, QString::fromLatin1(c.typed));
        EXPECT_EQ(h.Doc().GetHeader().identifiedName.get(), QByteArray(c.typed).toInt());
        EXPECT_EQ(boxText(h.Control(1007)), c.shown);
    }
    // Stepped with the arrow keys of the number box's up-down.
    typeInto(number, QStringLiteral("0"));
    QTest::keyClick(number, Qt::Key_Up);
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    EXPECT_EQ(boxText(h.Control(1007)), epee);
    typeInto(h.Control<QLineEdit>(1024), QStringLiteral("4"));
    EXPECT_EQ(boxText(h.Control(1025)), QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(h.Doc().GetHeader().unidentifiedName.get(), 4);

    // The boxes stay read-only, and a tab change and back shows the texts again.
    EXPECT_TRUE(h.Control<QLineEdit>(1007)->isReadOnly());
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(h.Control(1008))->isReadOnly());
    h.SelectTab(kGraphicsTab);
    h.SelectTab(kGeneralTab);
    EXPECT_EQ(boxText(h.Control(1007)), epee);
    EXPECT_EQ(boxText(h.Control(1019)), cafe);

    // New empties the item: string 0 everywhere.
    MessageBoxRecorder messages;
    messages.answers = {IDNO}; // the edits are not saved
    ASSERT_TRUE(h.NewDocument());
    for (int box : {1007, 1008, 1025, 1019})
        EXPECT_EQ(boxText(h.Control(box)), QStringLiteral("No text")) << box;
}

// The status bar says what the game holds once it is opened.
TEST(GamePages, StatusBarCountsTheGamesStringsAndResources)
{
    SmallGame game;
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "ginv");
    MainWindowHarness h({QStringLiteral("--game"), game.folder, item});
    ASSERT_TRUE(h.Started());
    QLabel* pane = messagePane(h);
    ASSERT_NE(pane, nullptr);
    // Only the string table is read for the texts of the first page: no resource count yet.
    EXPECT_TRUE(pane->text().endsWith(QStringLiteral(": 6 strings"))) << pane->text().toStdString();
    // The first picture reads the index, and the count is the index's.
    h.SelectTab(kGraphicsTab);
    EXPECT_TRUE(pane->text().endsWith(QStringLiteral("6 strings, 5 resources")))
        << pane->text().toStdString();
}

// Icons from the game's archive and its override folder, at their own size or scaled down with
// their proportions; a missing name and a BAM V2 say why in a tooltip.
TEST(GamePages, GraphicsShowsTheIconsOfTheGame)
{
    SmallGame game;
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "ginv", 0, "GGRND", "gdesc");
    MainWindowHarness h({QStringLiteral("--game"), game.folder, item});
    ASSERT_TRUE(h.Started());
    h.SelectTab(kGraphicsTab);
    auto* group =
        h.CurrentPage()->GetFormWidget()->findChild<QGroupBox*>(QStringLiteral("pictures"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Pictures"));
    // Below the three graphic groups, across the page.
    EXPECT_GT(group->geometry().top(), h.Control(1029)->geometry().bottom());
    EXPECT_EQ(group->geometry().left(),
              h.Control(1027)->parentWidget()->findChild<QGroupBox*>()->geometry().left());
    for (const char* label : {"Inventory", "Ground", "Description"}) {
        bool found = false;
        for (QLabel* l : h.CurrentPage()->GetFormWidget()->findChildren<QLabel*>())
            found |= l->text() == QString::fromLatin1(label);
        EXPECT_TRUE(found) << label;
    }
    expectDrawn(picture(h, "Inventory icon"), decoded(game.inventory));
    expectDrawn(picture(h, "Ground icon"), decoded(game.ground));
    // The override's file, not the archive's, and wider than its place: scaled down.
    IconPicture* desc = picture(h, "Description icon");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->Image(), decoded(game.description));
    EXPECT_EQ(desc->Image().size(), QSize(600, 150));
    const QRect r = desc->PictureRect();
    EXPECT_EQ(r.width(), desc->width());
    EXPECT_NEAR(r.height(), desc->width() / 4.0, 1.0);
    // The tooltip says where each picture came from.
    EXPECT_EQ(desc->toolTip(), QStringLiteral("GDESC.BAM from override/"));
    EXPECT_EQ(picture(h, "Inventory icon")->toolTip(), QStringLiteral("GINV.BAM from data/Icons.bif"));

    // Each picture follows its box as it is typed; a missing name and a BAM V2 say why.
    typeInto(h.Control<QLineEdit>(1027), QStringLiteral("A7-I003"));
    EXPECT_TRUE(picture(h, "Inventory icon")->Image().isNull());
    EXPECT_EQ(picture(h, "Inventory icon")->toolTip(), QStringLiteral("Not found: A7-I003.BAM"));
    typeInto(h.Control<QLineEdit>(1025), QStringLiteral("gv2"));
    EXPECT_TRUE(picture(h, "Ground icon")->Image().isNull());
    EXPECT_EQ(picture(h, "Ground icon")->toolTip(), QStringLiteral("BAM V2 is not shown"));
    typeInto(h.Control<QLineEdit>(1029), QStringLiteral("GINV"));
    expectDrawn(picture(h, "Description icon"), decoded(game.inventory));
    EXPECT_EQ(picture(h, "Description icon")->toolTip(),
              QStringLiteral("GINV.BAM from data/Icons.bif"));
    // An empty name: no picture and nothing to say.
    h.Control<QLineEdit>(1027)->setFocus();
    h.Control<QLineEdit>(1027)->selectAll();
    QTest::keyClick(h.Control<QLineEdit>(1027), Qt::Key_Delete);
    EXPECT_TRUE(picture(h, "Inventory icon")->Image().isNull());
    EXPECT_TRUE(picture(h, "Inventory icon")->toolTip().isEmpty());
    // The names are stored exactly as typed.
    EXPECT_EQ(h.Doc().GetHeader().groundIcon.GetText(), "gv2");
    EXPECT_EQ(h.Doc().GetHeader().inventoryIcon.GetText(), "");

    // No Tab stop: Tab from the last box of the page goes on as it did.
    for (IconPicture* p : h.CurrentPage()->GetFormWidget()->findChildren<IconPicture*>())
        EXPECT_EQ(p->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(group->focusPolicy(), Qt::NoFocus);
}

// A mod checkout the editor runs on: icons copied in, renamed or removed while it runs are seen
// at the next tab change, or when the name is typed again, without opening the item again.
TEST(GamePages, IconsCopiedInWhileTheEditorRunsShowAfterATabChange)
{
    QTemporaryDir dir;
    const QString item = dir.filePath(QStringLiteral("mod/itm/a.itm"));
    writeItem(item, "NEWICON");
    const fs::path bam = toPath(dir.filePath(QStringLiteral("mod/bam")));
    fs::create_directories(bam);
    MainWindowHarness h({item});
    ASSERT_TRUE(h.Started());
    h.SelectTab(kGraphicsTab);
    // No icon anywhere yet: the page is as without a game.
    EXPECT_EQ(additionsOn(h.CurrentPage()), 0);

    const GW::Bytes icon = framedBam(12, 9, 0xFF20A040);
    GW::WriteFile(bam / "NewIcon.bam", icon);
    h.SelectTab(kGeneralTab);
    h.SelectTab(kGraphicsTab);
    expectDrawn(picture(h, "Inventory icon"), decoded(icon));
    EXPECT_EQ(picture(h, "Inventory icon")->toolTip(), QStringLiteral("NEWICON.BAM from bam/"));

    // Renamed away: typing the name again says it is gone; back under another name it shows.
    fs::rename(bam / "NewIcon.bam", bam / "other.bam");
    typeInto(h.Control<QLineEdit>(1027), QStringLiteral("NEWICON"));
    EXPECT_TRUE(picture(h, "Inventory icon")->Image().isNull());
    EXPECT_EQ(picture(h, "Inventory icon")->toolTip(), QStringLiteral("Not found: NEWICON.BAM"));
    typeInto(h.Control<QLineEdit>(1027), QStringLiteral("other"));
    expectDrawn(picture(h, "Inventory icon"), decoded(icon));
    fs::remove(bam / "other.bam");
    GW::WriteFile(bam / "third.bam", icon); // one icon stays, so the pictures do
    h.SelectTab(kGeneralTab);
    h.SelectTab(kGraphicsTab);
    EXPECT_TRUE(picture(h, "Inventory icon")->Image().isNull());
    EXPECT_EQ(picture(h, "Inventory icon")->toolTip(), QStringLiteral("Not found: OTHER.BAM"));
}

// An item at a mod's top folder looks in its own subfolders first; a new item saved into a
// mod's itm/ takes that folder as its own and shows the icons in bam/ beside it.
TEST(GamePages, SaveAsIntoAModFolderTakesItsIcons)
{
    QTemporaryDir dir;
    const GW::Bytes icon = framedBam(14, 10, 0xFFA02020);
    GW::WriteFile(toPath(dir.filePath(QStringLiteral("mymod/bam/MODICON.BAM"))), icon);
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.SelectTab(kGraphicsTab);
    EXPECT_EQ(additionsOn(h.CurrentPage()), 0);
    typeInto(h.Control<QLineEdit>(1027), QStringLiteral("modicon"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("mymod/itm"))));
    ASSERT_TRUE(h.SaveAs(dir.filePath(QStringLiteral("mymod/itm/new.itm"))));
    // At once on the page shown, and from then on.
    expectDrawn(picture(h, "Inventory icon"), decoded(icon));
    h.SelectTab(kGeneralTab);
    h.SelectTab(kGraphicsTab);
    expectDrawn(picture(h, "Inventory icon"), decoded(icon));

    // mods/modA/sword.itm with mods/modA/bam/: its own subfolder.
    const QString sword = dir.filePath(QStringLiteral("mods/modA/sword.itm"));
    writeItem(sword, "modicon");
    GW::WriteFile(toPath(dir.filePath(QStringLiteral("mods/modA/bam/modicon.bam"))), icon);
    ASSERT_TRUE(h.OpenFile(sword));
    expectDrawn(picture(h, "Inventory icon"), decoded(icon));
}

// A damaged index still leaves the string table and override/: their texts and icons show, and
// an icon the archives would hold names the broken index.
TEST(GamePages, DamagedIndexKeepsOverrideIconsAndTexts)
{
    SmallGame game;
    GW::Bytes key(24, 0);
    std::memcpy(key.data(), "KEY V2  ", 8);
    GW::WriteFile(toPath(game.folder) / "chitin.key", key);
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "GINV", 1, "", "gdesc");
    MainWindowHarness h({QStringLiteral("--game"), game.folder, item});
    ASSERT_TRUE(h.Started());
    EXPECT_EQ(boxText(h.Control(1007)), QString::fromUtf8("\xC3\x89p\xC3\xA9" "e de lumi\xC3\xA8re"));
    h.SelectTab(kGraphicsTab);
    ASSERT_NE(picture(h, "Description icon"), nullptr);
    EXPECT_EQ(picture(h, "Description icon")->Image(), decoded(game.description));
    IconPicture* inventory = picture(h, "Inventory icon");
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(inventory->Image().isNull());
    EXPECT_EQ(inventory->toolTip().toStdString(),
              "GINV.BAM: the archives were not searched, " +
                  (toPath(game.folder) / "chitin.key").string() + ": KEY version V2 is not read");
    EXPECT_TRUE(messagePane(h)->text().contains(QStringLiteral("KEY version V2 is not read")))
        << messagePane(h)->text().toStdString();
}

// A game folder given that does not exist says so.
TEST(GamePages, AGameFolderThatDoesNotExistSaysSo)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-game"));
    MainWindowHarness h({QStringLiteral("--game"), missing});
    ASSERT_TRUE(h.Started());
    EXPECT_EQ(messagePane(h)->text().toStdString(), "No such folder: " + toPath(missing).string());
}

// The current ability's quick icon follows the box and the ability clicked.
TEST(GamePages, AbilitiesShowsTheQuickIcon)
{
    SmallGame game;
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "", 0, "", "", "GQUICK");
    MainWindowHarness h({QStringLiteral("--game"), game.folder, item});
    ASSERT_TRUE(h.Started());
    h.SelectTab(kAbilitiesTab);
    IconPicture* quick = picture(h, "Quick icon picture");
    ASSERT_NE(quick, nullptr);
    expectDrawn(quick, decoded(game.quick));
    // Its place lies in no control, label or group box of the page: a column of its own.
    for (QWidget* w :
         h.CurrentPage()->GetFormWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == quick)
            continue;
        EXPECT_FALSE(w->geometry().intersects(quick->geometry())) << w->objectName().toStdString();
    }
    // Ordinary quick icons of 40 to 80 pixels show at their own size.
    for (int size : {40, 64, 80}) {
        const GW::Bytes icon = framedBam(size, size, 0xFF3060A0);
        const std::string name = "Q" + std::to_string(size);
        GW::WriteFile(toPath(game.folder) / "override" / (name + ".bam"), icon);
        typeInto(h.Control<QLineEdit>(1027), QString::fromStdString(name));
        SCOPED_TRACE(size);
        expectDrawn(quick, decoded(icon));
    }
    typeInto(h.Control<QLineEdit>(1027), QStringLiteral("ginv"));
    EXPECT_EQ(quick->Image(), decoded(game.inventory));
    // "New" ability: an empty quick icon, no picture.
    QTest::mouseClick(h.Control(1011), Qt::LeftButton);
    EXPECT_TRUE(quick->Image().isNull());
    EXPECT_TRUE(quick->toolTip().isEmpty());
    EXPECT_EQ(quick->focusPolicy(), Qt::NoFocus);
}

// Undo and redo put back the numbers and names; the game's texts and pictures follow them, and
// the history holds only the item's own changes.
TEST(GamePages, TextsAndPicturesFollowUndoAndRedo)
{
    SmallGame game;
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "GINV", 1, "", "", "GQUICK");
    MainWindowHarness h({QStringLiteral("--game"), game.folder, item});
    ASSERT_TRUE(h.Started());
    ASSERT_EQ(h.CurrentTab(), kGeneralTab);
    auto press = [](const char* keys) {
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(QString::fromLatin1(keys)));
    };
    const QString epee = QString::fromUtf8("\xC3\x89p\xC3\xA9"
                                           "e de lumi\xC3\xA8re");
    const QString cafe = QString::fromUtf8("Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC");
    auto* number = h.Control<QLineEdit>(1010);
    typeInto(number, QStringLiteral("2"));
    typeInto(h.Control<QLineEdit>(1024), QStringLiteral("4"));
    ASSERT_EQ(boxText(h.Control(1007)), cafe);
    ASSERT_EQ(boxText(h.Control(1025)), QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(h.Doc().History().StepCount(), 2u) << "the texts shown add no step";

    press("Ctrl+Z");
    EXPECT_EQ(h.Control<QLineEdit>(1024)->text(), QStringLiteral("0"));
    EXPECT_EQ(boxText(h.Control(1025)), QStringLiteral("No text"));
    EXPECT_EQ(boxText(h.Control(1007)), cafe);
    press("Ctrl+Z");
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    EXPECT_EQ(boxText(h.Control(1007)), epee);
    EXPECT_EQ(h.Doc().GetHeader().identifiedName.get(), 1);
    EXPECT_FALSE(h.Doc().IsModified());
    press("Ctrl+Y");
    EXPECT_EQ(boxText(h.Control(1007)), cafe);
    EXPECT_EQ(boxText(h.Control(1025)), QStringLiteral("No text"));
    EXPECT_EQ(h.Doc().History().StepCount(), 2u);

    // The Graphics page's inventory icon and the Abilities page's quick icon.
    h.SelectTab(kGraphicsTab);
    IconPicture* inventory = picture(h, "Inventory icon");
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->Image(), decoded(game.inventory));
    h.SelectTab(kAbilitiesTab);
    IconPicture* quick = picture(h, "Quick icon picture");
    ASSERT_NE(quick, nullptr);
    typeInto(h.Control<QLineEdit>(1027), QStringLiteral("ginv"));
    ASSERT_EQ(quick->Image(), decoded(game.inventory));
    press("Ctrl+Z");
    EXPECT_EQ(h.Control<QLineEdit>(1027)->text(), QStringLiteral("GQUICK"));
    EXPECT_EQ(quick->Image(), decoded(game.quick));
    press("Ctrl+Y");
    EXPECT_EQ(quick->Image(), decoded(game.inventory));
    press("Ctrl+Z");
    // A new ability undone: the first ability and its picture are shown again.
    QTest::mouseClick(h.Control(1011), Qt::LeftButton);
    EXPECT_TRUE(quick->Image().isNull());
    press("Ctrl+Z");
    EXPECT_EQ(quick->Image(), decoded(game.quick));
    h.SelectTab(kGraphicsTab);
    EXPECT_EQ(picture(h, "Inventory icon")->Image(), decoded(game.inventory));
}

// The folder chosen in the menu is kept in the settings and used at the next start.
TEST(GamePages, ChosenGameFolderIsKeptAcrossARestart)
{
    SmallGame game;
    QTemporaryDir settings;
    {
        MainWindowHarness h({}, settings.path());
        ASSERT_TRUE(h.Started());
        EXPECT_EQ(boxText(h.Control(1007)), QString());
        MessageBoxRecorder messages;
        {
            MainWindowHarness::PreparedName name(game.folder);
            ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
        }
        EXPECT_TRUE(messages.texts.isEmpty());
        // The page on screen shows the texts at once.
        EXPECT_EQ(boxText(h.Control(1007)), QStringLiteral("No text"));
        EXPECT_TRUE(messagePane(h)->text().contains(QStringLiteral("6 strings")));
    }
    MainWindowHarness again({}, settings.path());
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(AppSettings::GameFolder(), QFileInfo(game.folder).absoluteFilePath());
    EXPECT_EQ(boxText(again.Control(1007)), QStringLiteral("No text"));
    // "--game" for one run wins over the setting, and does not replace it.
    SmallGame other;
    MainWindowHarness once({QStringLiteral("--game"), other.folder}, settings.path());
    ASSERT_TRUE(once.Started());
    EXPECT_EQ(GameSession::Instance().GameFolderPath(), QFileInfo(other.folder).absoluteFilePath());
    EXPECT_EQ(AppSettings::GameFolder(), QFileInfo(game.folder).absoluteFilePath());
}

namespace {
// One widget of a page's form as it lies: its class, name and place.
struct Placed {
    std::string what;
    QRect geometry;
    bool operator==(const Placed&) const = default;
};

void PrintTo(const Placed& p, std::ostream* os)
{
    *os << p.what << " at " << p.geometry.x() << "," << p.geometry.y() << " " << p.geometry.width()
        << "x" << p.geometry.height();
}

// The form's own widgets in the order the template made them.
std::vector<Placed> placedOn(CFormView* page)
{
    std::vector<Placed> r;
    for (QWidget* w : page->GetFormWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        r.push_back({std::string(w->metaObject()->className()) + " \"" +
                         w->objectName().toStdString() + "\"",
                     w->geometry()});
    return r;
}

// The control ids the Tab key stops on, from the tab bar round to it again.
std::vector<int> tabWalk(MainWindowHarness& h)
{
    std::map<QWidget*, int> ids;
    for (const auto& [id, ctrl] : h.CurrentPage()->Controls())
        if (ctrl->GetSafeHwnd() != nullptr)
            ids[ctrl->GetSafeHwnd()] = id;
    pagetest::Activate(h.Window());
    h.TabBar()->setFocus(Qt::TabFocusReason);
    std::vector<int> stops;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now == h.TabBar())
            break;
        const auto it = ids.find(now);
        stops.push_back(it != ids.end() ? it->second : -1);
    }
    return stops;
}

// What one page looks like to the Tab key and on screen, with the pictures' widgets apart.
struct PageLayout {
    std::vector<Placed> described;
    std::vector<QRect> additions;
    std::vector<int> tabStops;
};

PageLayout layoutOf(MainWindowHarness& h, int tab)
{
    h.SelectTab(tab);
    PageLayout l;
    l.tabStops = tabWalk(h);
    // Tab walks the ability list to its first row: back to the first ability.
    h.SelectTab(tab);
    const std::vector<Placed> all = placedOn(h.CurrentPage());
    QWidget* form = h.CurrentPage()->GetFormWidget();
    std::set<QWidget*> added;
    for (IconPicture* p : form->findChildren<IconPicture*>(Qt::FindDirectChildrenOnly))
        added.insert(p);
    if (auto* group = form->findChild<QGroupBox*>(QStringLiteral("pictures")))
        added.insert(group);
    const QList<QWidget*> children = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The labels of the pictures are made with them, after the template's widgets.
    bool adding = false;
    for (qsizetype i = 0; i < children.size(); ++i) {
        adding = adding || added.count(children[i]) != 0;
        if (adding)
            l.additions.push_back(children[i]->geometry());
        else
            l.described.push_back(all[static_cast<std::size_t>(i)]);
    }
    return l;
}
} // namespace

// With a game, every widget of the templates keeps its place, the Tab key stops where it did,
// and the additions lie in free space: over no described widget but a group box around them.
TEST(GamePages, WithAGameNoDescribedControlMovesAndNoTabStopIsAdded)
{
    SmallGame game;
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "ginv", 1, "GGRND", "gdesc", "GQUICK");
    std::map<int, PageLayout> without;
    {
        MainWindowHarness h({item});
        ASSERT_TRUE(h.Started());
        for (int tab : {kGeneralTab, kGraphicsTab, kAbilitiesTab})
            without[tab] = layoutOf(h, tab);
    }
    MainWindowHarness h({QStringLiteral("--game"), game.folder, item});
    ASSERT_TRUE(h.Started());
    for (int tab : {kGeneralTab, kGraphicsTab, kAbilitiesTab}) {
        SCOPED_TRACE(tab);
        const PageLayout with = layoutOf(h, tab);
        EXPECT_TRUE(without[tab].additions.empty());
        EXPECT_EQ(with.additions.size(), tab == kGeneralTab ? 0U : tab == kGraphicsTab ? 7U : 1U);
        EXPECT_EQ(with.described, without[tab].described);
        EXPECT_EQ(with.tabStops, without[tab].tabStops);
        EXPECT_FALSE(with.tabStops.empty());
        // Inside a group box is free space; across its frame or over a control is not.
        for (const QRect& added : with.additions)
            for (const Placed& p : with.described) {
                if (p.what.rfind("GroupBoxWidget", 0) != 0 || !p.geometry.contains(added)) {
                    EXPECT_FALSE(added.intersects(p.geometry)) << p.what;
                }
            }
    }
}

// File, "Game Folder..." through the real folder chooser in the middle of an edit: it lists
// folders only, asks nothing about the unsaved change, and leaves the change, its undo and the
// page as they were, now with the game's texts.
TEST(GamePages, ChoosingTheGameKeepsTheEditAndAsksNothing)
{
    SmallGame game;
    const QString item = game.Item(QStringLiteral("a.itm"));
    writeItem(item, "", 1);
    QFile note(QFileInfo(game.folder).dir().filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    QTemporaryDir settings;
    MainWindowHarness h({item}, settings.path());
    ASSERT_TRUE(h.Started());
    typeInto(h.Control<QLineEdit>(1010), QStringLiteral("5"));
    ASSERT_TRUE(h.Doc().IsModified());
    ASSERT_TRUE(h.Frame().IsCommandEnabled(ID_EDIT_UNDO));
    EXPECT_EQ(boxText(h.Control(1007)), QString());

    MessageBoxRecorder messages;
    QStringList listed;
    bool chosen = false;
    WhenModalOpens([&](QWidget* d) {
        auto* dlg = qobject_cast<QFileDialog*>(d);
        auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (dlg == nullptr || view == nullptr || name == nullptr) {
            d->close();
            return;
        }
        dlg->setDirectory(QFileInfo(game.folder).absolutePath());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }));
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
        name->setFocus();
        QTest::keyClicks(name, game.folder);
        QTest::keyClick(name, Qt::Key_Return);
        chosen = true;
    });
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(listed.contains(QStringLiteral("game"))) << listed.join(u',').toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("note.txt")));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(AppSettings::GameFolder(), QFileInfo(game.folder).absoluteFilePath());
    EXPECT_EQ(h.CurrentTab(), kGeneralTab);
    EXPECT_EQ(h.Control<QLineEdit>(1010)->text(), QStringLiteral("5"));
    EXPECT_EQ(h.Doc().GetHeader().identifiedName.get(), 5);
    EXPECT_EQ(boxText(h.Control(1007)), QString::fromUtf8("\xE2\x80\x9CQuoted\xE2\x80\x9D"));
    EXPECT_TRUE(h.Doc().IsModified());
    // The edit is still the one step to undo, and the text follows it back.
    ASSERT_TRUE(h.Frame().SendCommand(ID_EDIT_UNDO));
    EXPECT_EQ(h.Doc().GetHeader().identifiedName.get(), 1);
    EXPECT_EQ(boxText(h.Control(1007)), QString::fromUtf8("\xC3\x89p\xC3\xA9"
                                                          "e de lumi\xC3\xA8re"));
}

namespace {
// A mod checkout per repository of the corpus, built at test time: <repo>/itm/ with its items
// and <repo>/bam/ with its icons, side by side, so the items find their icons with no setting.
struct ModLayout {
    QTemporaryDir dir;
    std::vector<QString> items;

    static fs::path ItemCorpus() { return fs::path(ORVANDEL_CORPUS_DIR); }
    static fs::path BamCorpus() { return ItemCorpus().parent_path() / "bam"; }
    static bool Present()
    {
        return fs::is_directory(ItemCorpus()) && fs::is_directory(BamCorpus());
    }

    ModLayout()
    {
        const fs::path root = toPath(dir.path());
        for (const auto& repo : fs::directory_iterator(BamCorpus())) {
            if (!repo.is_directory() || !fs::is_directory(ItemCorpus() / repo.path().filename()))
                continue;
            const fs::path mod = root / repo.path().filename();
            fs::create_directories(mod / "itm");
            fs::create_directories(mod / "bam");
            for (const auto& f : fs::directory_iterator(repo.path()))
                fs::copy_file(f.path(), mod / "bam" / f.path().filename());
            for (const auto& f : fs::directory_iterator(ItemCorpus() / repo.path().filename())) {
                fs::copy_file(f.path(), mod / "itm" / f.path().filename());
                items.push_back(QFile::decodeName((mod / "itm" / f.path().filename()).c_str()));
            }
        }
        std::sort(items.begin(), items.end());
    }

    // The icon file beside item named name (the corpus keeps lower-cased names), or empty.
    static fs::path IconFile(const QString& item, const std::string& name)
    {
        std::string lower = ResourceFinder::NameOf(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const fs::path f = toPath(item).parent_path().parent_path() / "bam" / (lower + ".bam");
        return lower.empty() || !fs::exists(f) ? fs::path() : f;
    }
};

// What a picture must show for a name: the decoded icon beside the item, else no picture and
// "Not found: NAME.BAM"; nothing at all for an empty name. Returns whether it was found.
bool expectPictureFor(IconPicture* shown, const QString& item, const std::string& name)
{
    EXPECT_NE(shown, nullptr);
    if (shown == nullptr)
        return false;
    const fs::path file = ModLayout::IconFile(item, name);
    if (!file.empty()) {
        const QImage frame = decoded(GW::ReadFile(file));
        EXPECT_FALSE(frame.isNull()) << file;
        EXPECT_EQ(shown->Image(), frame) << file;
        EXPECT_EQ(shown->toolTip(),
                  QString::fromStdString(ResourceFinder::DisplayName(name, ResourceType::Bam) +
                                         " from bam/"))
            << file;
        // Own size when it fits, else scaled down with its proportions kept, never up.
        const QRect r = shown->PictureRect();
        EXPECT_LE(r.width(), std::max(frame.width(), 1));
        EXPECT_LE(r.height(), std::max(frame.height(), 1));
        EXPECT_TRUE(r.width() == shown->width() || r.height() == shown->height() ||
                    r.size() == frame.size())
            << file;
        if (r.size() != frame.size() && frame.height() > 0 && r.height() > 0) {
            EXPECT_NEAR(double(r.width()) / r.height(), double(frame.width()) / frame.height(),
                        0.05 * double(frame.width()) / frame.height() + 1.0 / r.height())
                << file;
        }
        return true;
    }
    EXPECT_TRUE(shown->Image().isNull()) << name;
    const std::string nul = ResourceFinder::NameOf(name);
    EXPECT_EQ(shown->toolTip(),
              nul.empty() ? QString()
                          : QString::fromStdString("Not found: " + ResourceFinder::DisplayName(
                                                                       nul, ResourceType::Bam)))
        << name;
    return false;
}
} // namespace

// Every item of the public mods, opened from a mod checkout with its icons beside it and no game:
// each picture is the decoded icon, or says which file is missing. The names stay as stored.
TEST(GamePages, CorpusItemsShowTheirModsIcons)
{
    if (!ModLayout::Present())
        GTEST_SKIP() << "no corpus at " << ModLayout::ItemCorpus();
    ModLayout mod;
    ASSERT_FALSE(mod.items.empty());
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.SelectTab(kGraphicsTab);
    int found = 0, missing = 0, drawn = 0;
    for (const QString& item : mod.items) {
        SCOPED_TRACE(item.toStdString());
        ASSERT_TRUE(h.OpenFile(item));
        const ItemHeader& hdr = h.Doc().GetHeader();
        const std::pair<const char*, std::string> icons[] = {
            {"Inventory icon", hdr.inventoryIcon.GetText()},
            {"Ground icon", hdr.groundIcon.GetText()},
            {"Description icon", hdr.descriptionIcon.GetText()},
        };
        for (const auto& [accessible, name] : icons) {
            IconPicture* shown = picture(h, accessible);
            if (expectPictureFor(shown, item, name)) {
                ++found;
                // A few on screen, pixel for pixel.
                if (drawn < 12 && shown->PictureRect().size() == shown->Image().size()) {
                    expectDrawn(shown, shown->Image());
                    ++drawn;
                }
            } else if (!name.empty()) {
                ++missing;
            }
        }
        // Looking changed no byte of the item.
        EXPECT_FALSE(h.Doc().IsModified());
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(missing, 0); // many items name the game's own icons
    EXPECT_EQ(drawn, 12);

    // The quick icons of the first abilities, on the Abilities page.
    h.SelectTab(kAbilitiesTab);
    int quick = 0;
    for (std::size_t i = 0; i < mod.items.size(); i += 7) {
        SCOPED_TRACE(mod.items[i].toStdString());
        ASSERT_TRUE(h.OpenFile(mod.items[i]));
        if (h.Doc().GetAbilityCount() == 0)
            continue;
        quick += expectPictureFor(picture(h, "Quick icon picture"), mod.items[i],
                                  h.Doc().GetAbility(0).quickIcon.GetText());
    }
    EXPECT_GT(quick, 5);
}

// Pictures for the documentation: General with a game's texts, Graphics with a mod's icons and
// the printed sheet with both, for the wands of one corpus mod opened from a mod checkout
// ($ORVANDEL_SCREENSHOT_DIR, else "screenshots" in the build tree).
TEST(GamePages, Screenshots)
{
    if (!ModLayout::Present())
        GTEST_SKIP() << "no corpus at " << ModLayout::ItemCorpus();
    ModLayout mod;
    QString item;
    for (const QString& i : mod.items)
        if (i.endsWith(QStringLiteral("/itm/a7-wa04.itm")))
            item = i;
    if (item.isEmpty())
        GTEST_SKIP() << "a7-wa04.itm is not in the corpus";
    // A string table with texts at the wand's string references (written for this picture).
    std::vector<GW::TlkString> strings(16262, GW::TlkString{"", 0});
    strings[6658] = {"Wand"};
    strings[7272] = {"Wand of the Outer Planes"};
    strings[16261] = {"A slender wand of curved horn, worn smooth where a hand has held it. "
                      "Its power stays hidden until it is identified.\n\n"
                      "STATISTICS:\n\nCharges: 5\nWeight: 1"};
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    GW::WriteFile(toPath(game.path()) / "dialog.tlk", GW::Tlk(strings));
    MainWindowHarness h({QStringLiteral("--game"), game.path(), item});
    ASSERT_TRUE(h.Started());
    h.Window()->resize(1100, 820);
    const QString dir = qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR").isEmpty()
                            ? QStringLiteral("screenshots")
                            : qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int tab : {kGeneralTab, kGraphicsTab}) {
        h.SelectTab(tab);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (tab == kGeneralTab)
            EXPECT_EQ(boxText(h.Control(1007)), QStringLiteral("Wand of the Outer Planes"));
        else
            EXPECT_FALSE(picture(h, "Description icon")->Image().isNull());
        const QPixmap shot = h.Window()->grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("%1/game-tab%2.png").arg(dir).arg(tab)));
    }

    // And page 1 of its printed sheet, printed on A4 into a PDF file and rendered by pdftoppm.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        FAIL() << "pdftoppm (Debian's poppler-utils) is missing: run tools/deps.sh";
    const QString pdf = QDir(game.path()).filePath(QStringLiteral("wand.pdf"));
    QPrinter& printer = h.App().GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT_DIRECT));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                  dir + QStringLiteral("/game-printed-sheet")});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_FALSE(QImage(dir + QStringLiteral("/game-printed-sheet.png")).isNull());
}

// The sizes of the pictures on page 1 of a PDF file, as poppler's pdfimages lists them (their
// transparency masks left out), narrowest first.
std::vector<QSize> pdfPicturesOnFirstPage(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"),
            {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    std::vector<QSize> sizes;
    // "page num type width height ...", after two heading lines.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 4 && cells[2] == QStringLiteral("image"))
            sizes.emplace_back(cells[3].toInt(), cells[4].toInt());
    }
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    return sizes;
}

// The printed sheet shows the game's texts and the item's three icons, as the pages do: from a
// game folder, or from the icons beside the item in a mod checkout, through File > Print.
TEST(GamePages, PrintedSheetShowsTheGamesTextsAndIcons)
{
    if (!pdftext::Available() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdftotext or pdfimages (Debian's poppler-utils) is missing";
    // The sizes of SmallGame's icons and of the mod's, narrowest first.
    const std::vector<QSize> gameIcons = {{10, 6}, {40, 20}, {600, 150}};
    const std::vector<QSize> modIcons = {{12, 12}, {30, 16}, {64, 40}};
    for (const bool withGame : {true, false}) {
        SCOPED_TRACE(withGame ? "game folder" : "icons beside the item");
        SmallGame game;
        QString item;
        QStringList args;
        if (withGame) {
            item = game.Item(QStringLiteral("a.itm"));
            writeItem(item, "ginv", 1, "GGRND", "gdesc");
            args = {QStringLiteral("--game"), game.folder, item};
        } else {
            item = game.dir.filePath(QStringLiteral("mod/itm/a.itm"));
            writeItem(item, "MINV", 1, "mgrnd", "MDESC");
            const fs::path bam = toPath(game.dir.filePath(QStringLiteral("mod/bam")));
            GW::WriteFile(bam / "minv.bam", framedBam(12, 12, 0xFFC00000));
            GW::WriteFile(bam / "mgrnd.bam", framedBam(30, 16, 0xFF0000C0));
            GW::WriteFile(bam / "mdesc.bam", GW::Bamc(framedBam(64, 40, 0xFF00A0A0)));
            args = {item};
        }
        MainWindowHarness h(args);
        ASSERT_TRUE(h.Started());
        const QString pdf = game.dir.filePath(QStringLiteral("a.pdf"));
        h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
        h.App().GetPrinter().setOutputFileName(pdf);
        MessageBoxRecorder boxes;
        AfxSetPrintDialogHandler([](QPrinter&, bool) { return true; });
        const bool printed = h.TriggerCommand(ID_FILE_PRINT);
        AfxSetPrintDialogHandler({});
        ASSERT_TRUE(printed);
        EXPECT_TRUE(boxes.texts.isEmpty());

        const QString text = pdftext::Text(pdf);
        const QString name = QString::fromUtf8("\xC3\x89p\xC3\xA9" "e de lumi\xC3\xA8re");
        if (withGame) {
            // The identified name beside the file's name, and under its number.
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("a.itm ") + name + QStringLiteral(" General")))
                << text.left(200).toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Name: 1 ") + name));
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral("a.itm General")))
                << text.left(200).toStdString();
        }
        EXPECT_EQ(pdfPicturesOnFirstPage(pdf), withGame ? gameIcons : modIcons);
    }
}

// The pictures kept for names typed: the least recently used goes first, so a name in use keeps
// its picture however many others are typed in between.
TEST(GamePages, PictureCacheDropsTheLeastRecentlyUsed)
{
    QTemporaryDir dir;
    const QString item = dir.filePath(QStringLiteral("mod/itm/a.itm"));
    writeItem(item);
    const fs::path bam = toPath(dir.filePath(QStringLiteral("mod/bam")));
    const GW::Bytes before = framedBam(4, 4, 0xFF112233);
    const GW::Bytes after = framedBam(4, 4, 0xFF445566);
    GW::WriteFile(bam / "keep.bam", before);
    GW::WriteFile(bam / "drop.bam", before);
    // Folders long unchanged: their listings are kept, and so are the pictures.
    for (const fs::path& f : {bam, bam.parent_path(), bam.parent_path() / "itm"})
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(1));
    GameSession& session = GameSession::Instance();
    session.Reset();
    session.SetItemFile(item);
    EXPECT_EQ(session.IconPicture(QStringLiteral("keep")).image, decoded(before));
    EXPECT_EQ(session.IconPicture(QStringLiteral("drop")).image, decoded(before));
    // Changed in place, which leaves the folder's listing as it was: only a picture made anew
    // shows it.
    GW::WriteFile(bam / "keep.bam", after);
    GW::WriteFile(bam / "drop.bam", after);
    for (int i = 0; i < 400; ++i) {
        session.IconPicture(QStringLiteral("x%1").arg(i));
        if (i % 16 == 0)
            session.IconPicture(QStringLiteral("keep"));
    }
    EXPECT_EQ(session.IconPicture(QStringLiteral("keep")).image, decoded(before));
    EXPECT_EQ(session.IconPicture(QStringLiteral("drop")).image, decoded(after));
    session.Reset();
}

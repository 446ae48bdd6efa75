// SPDX-License-Identifier: GPL-3.0-or-later
// The "Graphics" page on real widgets: the three icon names and the animation code.
#include "views/CGraphicsView.h"

#include "PageTestSupport.h"
#include "item/COrvandelDoc.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"
#include "names/GraphicsTables.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// The three icon boxes and the fields they edit, in exchange order.
struct IconBox {
    // Control id of the box. It is passed to Edit() and also streamed into failure messages, so a
    // failing loop pass names its box.
    int edit;
    ResourceName ItemHeader::*field;
};
// The pointers to members let one loop body reach the same field in the live header, the starting
// header and the expected one, through h.*b.field.
constexpr IconBox kBoxes[] = {
    {1029, &ItemHeader::descriptionIcon},
    {1025, &ItemHeader::groundIcon},
    {1027, &ItemHeader::inventoryIcon},
};

// The parameter type accepts just a nine-char array, so a literal must spell out eight bytes plus
// its own terminator: "sWd" has to be padded to "sWd\0\0\0\0\0" or it does not compile. The
// fixed-length copy carries embedded NULs and whatever follows them, where a string copy would
// stop at the first NUL and leave the old tail in the field.
void SetName(ResourceName& name, const char (&bytes)[9]) { std::memcpy(name.bytes, bytes, 8); }

// The casts keep the bit pattern where char is signed, so '\xFF' is stored as byte 0xFF.
void SetCode(ItemHeader& h, char a, char b)
{
    h.animationType[0] = static_cast<std::uint8_t>(a);
    h.animationType[1] = static_cast<std::uint8_t>(b);
}

// Builds the string from two separate characters, so it has length 2 even when the bytes are NUL.
// An unset code therefore compares equal to std::string(2, '\0') and not to an empty string.
std::string Code(const ItemHeader& h)
{
    return std::string{static_cast<char>(h.animationType[0]),
                       static_cast<char>(h.animationType[1])};
}

class GraphicsPage : public ::testing::Test {
protected:
    // The header has to be in the document before the page is created, because creation is what
    // fills the controls. A failed ASSERT here returns from Show alone; the calling test runs on.
    void Show(const ItemHeader& h)
    {
        harness.Doc().GetHeader() = h;
        ASSERT_NE(harness.CreatePage(), nullptr);
    }
    // Returns the live header by reference, so a read after a mouse or key event sees what the
    // page stored.
    ItemHeader& Hdr() { return harness.Doc().GetHeader(); }
    QLineEdit* Edit(int id) { return harness.Control<QLineEdit>(id); }
    ListViewWidget* Animations() { return harness.Control<ListViewWidget>(1030); }

    // Declared before the harness, so it is constructed first and destroyed last and covers the
    // whole life of the page.
    MessageBoxRecorder messages;
    PageHarness harness{RUNTIME_CLASS(CGraphicsView)};
};

TEST_F(GraphicsPage, NewItemShowsEmptyBoxesAndNone)
{
    harness.Doc().OnNewDocument();
    ASSERT_NE(harness.CreatePage(), nullptr);
    for (const IconBox& b : kBoxes) {
        EXPECT_EQ(Edit(b.edit)->text(), QString()) << b.edit;
        // The limit equals the eight bytes that SetName copies into a name field.
        EXPECT_EQ(Edit(b.edit)->maxLength(), 8);
    }
    // The expected texts come from the table itself, so a row added to it needs no change here,
    // though the row numbers used in the other tests would shift.
    QStringList texts;
    for (const AnimationRow& r : kAnimationRows)
        texts << QString::fromLatin1(r.text);
    EXPECT_EQ(RowTexts(Animations()), texts);
    EXPECT_EQ(SelectedRow(Animations()), 0);
    // Row 0 is selected for display while the stored bytes stay two NULs. Selecting a row by
    // program and choosing it by click must stay distinct, since a click on row 0 stores two
    // blanks.
    EXPECT_EQ(Code(Hdr()), std::string(2, '\0')) << "showing None stores nothing";
    EXPECT_FALSE(harness.Doc().IsModified());
}

TEST_F(GraphicsPage, StoredCodeSelectsItsRowOrShowsNone)
{
    // The first line holds codes found in the table. The second holds codes that fall back to row
    // 0: blanks, NULs, a pair with no row, half a code, and "ax", which shows that matching
    // respects case because "AX" selects row 7.
    const struct {
        char a, b;
        int row;
    } cases[] = {
        {'2', 'A', 1}, {'A', 'X', 7}, {'H', '0', 18}, {'H', '5', 23},  {'W', 'H', 33},
        {' ', ' ', 0}, {'a', 'x', 0}, {'Z', 'Z', 0},  {'\0', '\0', 0}, {'A', '\0', 0},
    };
    for (const auto& c : cases) {
        ItemHeader h = NewHeader();
        SetCode(h, c.a, c.b);
        // "AX" is itself a valid code for row 7. With a stored code of two NULs, a lookup that
        // read two bytes too far would select row 7 where row 0 is expected.
        h.unknown24[0] = 'A'; // the bytes after the field are not part of it
        h.unknown24[1] = 'X';
        Show(h);
        EXPECT_EQ(SelectedRow(Animations()), c.row) << c.a << c.b;
        // The extra parentheses are needed because the comma inside the braces would otherwise
        // split the macro argument in two.
        EXPECT_EQ(Code(Hdr()), (std::string{c.a, c.b}));
    }
}

TEST_F(GraphicsPage, ClickStoresTheRowCodeKeyboardStoresNothing)
{
    Show(NewHeader());
    ClickRowText(Animations(), 1);
    EXPECT_EQ(Code(Hdr()), "2A");
    EXPECT_TRUE(harness.Doc().IsModified());

    // Choosing row 0 by click writes two spaces, not NULs. Both forms show row 0 when they are
    // loaded again.
    ClickRowText(Animations(), 0);
    EXPECT_EQ(Code(Hdr()), "  ") << "None stores two blanks";

    ClickRowText(Animations(), 4);
    // The click on row 4 has just marked the document, so the flag is cleared to let the last
    // check of this block measure the key presses alone.
    harness.Doc().SetModifiedFlag(false);
    Animations()->setFocus();
    QTest::keyClick(Animations(), Qt::Key_Down);
    QTest::keyClick(Animations(), Qt::Key_Down);
    // Two Down presses move the selection from row 4 through 5 to 6, yet the code remains "2W",
    // the one the click on row 4 stored.
    EXPECT_EQ(SelectedRow(Animations()), 6);
    EXPECT_EQ(Code(Hdr()), "2W");
    EXPECT_FALSE(harness.Doc().IsModified());

    // The click is aimed at a point in the viewport, so a row far down the list has to be scrolled
    // in first.
    Animations()->scrollToItem(Animations()->topLevelItem(33));
    ClickRowText(Animations(), 33);
    EXPECT_EQ(Code(Hdr()), "WH");
    // The byte right after the two-byte code must stay zero, which shows that storing "WH" writes
    // no terminator behind it.
    EXPECT_EQ(Hdr().unknown24[0], 0);
}

// The stored code's row is scrolled fully into view, the last one included; a Ctrl+click that
// leaves no row selected stores nothing.
TEST_F(GraphicsPage, StoredRowIsScrolledIntoViewAndEmptySelectionStoresNothing)
{
    ItemHeader h = NewHeader();
    SetCode(h, 'W', 'H');
    Show(h);
    // Delivers queued events first, so that pending layout or scrolling cannot change the geometry
    // measured next.
    QApplication::processEvents();
    // visualItemRect gives viewport coordinates, which is why it is compared with the viewport's
    // rect. The containment test needs the entire row inside, so a partly cut off last row fails.
    const QRect row = Animations()->visualItemRect(Animations()->topLevelItem(33));
    EXPECT_TRUE(Animations()->viewport()->rect().contains(row));

    // Row 33 is already selected because "WH" is stored, so Ctrl+click toggles it off and leaves
    // the list without a selection, reported as -1.
    QTest::mouseClick(Animations()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      RowTextPoint(Animations(), 33));
    ASSERT_EQ(SelectedRow(Animations()), -1);
    EXPECT_EQ(Code(Hdr()), "WH");
    EXPECT_FALSE(harness.Doc().IsModified());
}

TEST_F(GraphicsPage, IconNamesShowUpToTheFirstNulInStoredCase)
{
    // Three shapes of a stored name: eight characters with no terminator, a NUL at index 5 with
    // leftover bytes behind it, and a leading NUL that makes the box empty despite the Z bytes.
    ItemHeader h = NewHeader();
    SetName(h.descriptionIcon, "ABCDEFGH");
    SetName(h.groundIcon, "gIcon\0xy");
    SetName(h.inventoryIcon, "\0ZZZZZZZ");
    Show(h);
    EXPECT_EQ(Edit(1029)->text(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(Edit(1025)->text(), QStringLiteral("gIcon"));
    EXPECT_EQ(Edit(1027)->text(), QString());
    // Showing the names must not normalize them: the "xy" after the NUL is still in the header,
    // although a later edit of that box would clear it.
    EXPECT_EQ(HeaderBytes(Hdr()), HeaderBytes(h));

    // A full name takes no ninth character.
    QTest::keyClick(Edit(1029), Qt::Key_End);
    // The name already has eight characters, so the box refuses the key and the refusal raises no
    // message box.
    QTest::keyClicks(Edit(1029), QStringLiteral("I"));
    EXPECT_EQ(Edit(1029)->text(), QStringLiteral("ABCDEFGH"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(GraphicsPage, TypingRewritesTheWholeField)
{
    for (const IconBox& b : kBoxes) {
        ItemHeader h = NewHeader();
        // The x bytes behind the NUL are there to be overwritten. If an edit wrote just the typed
        // characters, they would remain and the byte comparison would fail.
        SetName(h.*b.field, "ab\0xxxxx");
        Show(h);
        harness.Doc().SetModifiedFlag(false);
        Retype(Edit(b.edit), QStringLiteral("sWd"));
        // Copied from the starting header and changed in one field, so the comparison also proves
        // that the edit left the rest of the header alone.
        ItemHeader expected = h;
        SetName(expected.*b.field, "sWd\0\0\0\0\0");
        EXPECT_EQ(HeaderBytes(Hdr()), HeaderBytes(expected)) << b.edit;
        EXPECT_TRUE(harness.Doc().IsModified());

        Retype(Edit(b.edit), QStringLiteral("ABCDEFGH"));
        SetName(expected.*b.field, "ABCDEFGH");
        EXPECT_EQ(HeaderBytes(Hdr()), HeaderBytes(expected));
        // Going from eight characters to seven must turn the last byte back into NUL, otherwise
        // the old 'H' would still belong to the name.
        QTest::keyClick(Edit(b.edit), Qt::Key_End);
        QTest::keyClick(Edit(b.edit), Qt::Key_Backspace);
        SetName(expected.*b.field, "ABCDEFG\0");
        EXPECT_EQ(HeaderBytes(Hdr()), HeaderBytes(expected));
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Bytes beyond plain ASCII in a stored name come back unchanged when the name is extended.
TEST_F(GraphicsPage, UnusualNameBytesSurviveAnEdit)
{
    ItemHeader h = NewHeader();
    // One byte above 0x7F, one control character and DEL. An edit rewrites the field from the
    // box's text, so each of them has to survive the way into the text and back.
    SetName(h.groundIcon, "a\xE9\x01\x7F\0\0\0\0");
    Show(h);
    // Moves the cursor behind the last character so that Z is appended. Retype would replace the
    // unusual bytes instead of keeping them.
    QTest::keyClick(Edit(1025), Qt::Key_End);
    QTest::keyClicks(Edit(1025), QStringLiteral("Z"));
    ItemHeader expected = h;
    // Z is not a hex digit, so it ends the \x7F escape. A letter from A to F in its place would be
    // read as part of the escape.
    SetName(expected.groundIcon, "a\xE9\x01\x7FZ\0\0\0");
    EXPECT_EQ(HeaderBytes(Hdr()), HeaderBytes(expected));
}

TEST_F(GraphicsPage, UnknownCodesSurviveEditsAndSave)
{
    const struct {
        char a, b;
    } codes[] = {{'a', 'x'}, {'Q', 'Q'}, {'\0', '\0'}, {'\xFF', '1'}};
    for (const auto& c : codes) {
        QTemporaryDir dir;
        const std::string in = dir.filePath(QStringLiteral("in.itm")).toStdString();
        const std::string out = dir.filePath(QStringLiteral("out.itm")).toStdString();
        ItemHeader h = NewHeader();
        SetCode(h, c.a, c.b);
        // Marker bytes right behind the code, which reveal a store that is too wide or misplaced.
        h.unknown24[0] = 0x5A;
        h.unknown24[1] = 0xA5;
        SetName(h.inventoryIcon, "OLDNAME1");
        WriteFile(in, HeaderBytes(h));
        ASSERT_TRUE(harness.Doc().OnOpenDocument(in));
        ASSERT_NE(harness.CreatePage(), nullptr);
        // The list can show nothing better than row 0 for these codes. The rest of the test checks
        // that this substitute selection does not reach the file.
        EXPECT_EQ(SelectedRow(Animations()), 0);

        // The edit makes the page store a field while row 0 is selected. The code must not be
        // replaced by the two blanks of that row.
        Retype(Edit(1027), QStringLiteral("new"));
        ASSERT_TRUE(harness.Doc().OnSaveDocument(out));
        ItemHeader expected = h;
        SetName(expected.inventoryIcon, "new\0\0\0\0\0");
        // Comparing the whole file catches a changed byte anywhere, and also a file longer or
        // shorter than the header.
        EXPECT_EQ(ReadFile(out), HeaderBytes(expected));
    }
}

// A page whose document is not an item document fills nothing and stores nothing.
TEST(GraphicsPageOtherDocument, DoesNothing)
{
    MessageBoxRecorder messages;
    // A plain document class unrelated to the item document, so a page that looks for an item
    // document in its context finds none.
    struct OtherDoc : CDocument {};
    OtherDoc doc;
    QWidget host;
    struct HostWnd : CWnd {
    } parent;
    parent.Attach(&host);
    host.show();
    auto* page = dynamic_cast<CFormView*>(RUNTIME_CLASS(CGraphicsView)->CreateObject());
    CCreateContext context;
    // The page gets its document through the creation context, so this must be set before Create.
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, QRect(0, 0, 600, 600),
                             &parent, 0, &context));
    // Called by hand because this test creates the view itself, with no frame window to send the
    // initial update.
    page->OnInitialUpdate();
    auto* list = qobject_cast<ListViewWidget*>(page->GetDlgItem(1030)->GetSafeHwnd());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    Retype(qobject_cast<QLineEdit*>(page->GetDlgItem(1025)->GetSafeHwnd()), QStringLiteral("ab"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(messages.texts.isEmpty());
    // The page is destroyed while its parent and host, which are locals of this test, still exist.
    page->DestroyWindow();
}

TEST_F(GraphicsPage, Screenshot)
{
    ItemHeader h = NewHeader();
    // Seven characters and an explicit NUL make up the eight bytes SetName requires.
    SetName(h.inventoryIcon, "ISW1H01\0");
    SetName(h.groundIcon, "GSW1H01\0");
    SetName(h.descriptionIcon, "CSW1H01\0");
    SetCode(h, 'S', '1');
    Show(h);
    SaveScreenshot(harness.Page()->GetFormWidget(), QStringLiteral("page-graphics.png"));
}

TEST(GraphicsPageInMainWindow, ShowsNewItemOnItsTab)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    app.SelectTab(1);
    ASSERT_NE(dynamic_cast<CGraphicsView*>(app.CurrentPage()), nullptr);
    // A new item has no names, so the three boxes are empty; the id in the message tells which one
    // is not.
    for (int id : {1025, 1027, 1029})
        EXPECT_EQ(app.Control<QLineEdit>(id)->text(), QString()) << id;
    EXPECT_EQ(SelectedRow(app.Control<ListViewWidget>(1030)), 0);
    EXPECT_EQ(Code(app.Doc().GetHeader()), std::string(2, '\0'));
}

// Open and New while the page is shown refresh it in place and store nothing.
TEST(GraphicsPageInMainWindow, OpenAndNewRefreshThePageInPlace)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    app.SelectTab(1);
    ASSERT_NE(dynamic_cast<CGraphicsView*>(app.CurrentPage()), nullptr);
    // Leaves a stored code and a selection that differ from those in the file opened below. A page
    // that was not refreshed would still show row 3 instead of row 9.
    ClickRowText(app.Control<ListViewWidget>(1030), 3);

    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.itm"));
    ItemHeader h = NewHeader();
    SetCode(h, 'C', 'B');
    SetName(h.inventoryIcon, "IBOW01\0\0");
    WriteFile(in.toStdString(), HeaderBytes(h));
    ASSERT_TRUE(app.OpenFile(in));
    EXPECT_EQ(app.CurrentTab(), 1);
    EXPECT_EQ(SelectedRow(app.Control<ListViewWidget>(1030)), 9);
    EXPECT_EQ(app.Control<QLineEdit>(1027)->text(), QStringLiteral("IBOW01"));
    // The refresh moves the selection to row 9 by program, and that must not be taken for a choice
    // by the user.
    EXPECT_EQ(HeaderBytes(app.Doc().GetHeader()), HeaderBytes(h));
    EXPECT_FALSE(app.Doc().IsModified());

    ASSERT_TRUE(app.NewDocument());
    EXPECT_EQ(SelectedRow(app.Control<ListViewWidget>(1030)), 0);
    EXPECT_EQ(app.Control<QLineEdit>(1027)->text(), QString());
    EXPECT_EQ(Code(app.Doc().GetHeader()), std::string(2, '\0'));
    EXPECT_FALSE(app.Doc().IsModified());
}

TEST(GraphicsPageInMainWindow, UnknownCodeSurvivesAnIconEditAndSaveAs)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.itm"));
    const QString out = dir.filePath(QStringLiteral("out.itm"));
    ItemHeader h = NewHeader();
    SetCode(h, 'a', 'x');
    // Nonzero neighbours of the code, so that writing past its two bytes would show in the saved
    // file.
    h.unknown24[0] = 0x11;
    h.unknown24[1] = 0x22;
    SetName(h.groundIcon, "GROUND01");
    WriteFile(in.toStdString(), HeaderBytes(h));
    ASSERT_TRUE(app.OpenFile(in));
    // The file is opened before the tab is selected, so the page is filled when it is first shown
    // and not refreshed in place as in the test above.
    app.SelectTab(1);
    ASSERT_NE(dynamic_cast<CGraphicsView*>(app.CurrentPage()), nullptr);
    EXPECT_EQ(app.Control<QLineEdit>(1025)->text(), QStringLiteral("GROUND01"));
    EXPECT_EQ(SelectedRow(app.Control<ListViewWidget>(1030)), 0);

    Retype(app.Control<QLineEdit>(1029), QStringLiteral("cDesc"));
    EXPECT_TRUE(app.Doc().IsModified());
    ASSERT_TRUE(app.SaveAs(out));
    // Only the description icon may differ from the file that was opened: the unknown code, the
    // bytes behind it and the ground icon are carried over.
    ItemHeader expected = h;
    SetName(expected.descriptionIcon, "cDesc\0\0\0");
    EXPECT_EQ(ReadFile(out.toStdString()), HeaderBytes(expected));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The "General" page on real widgets: display of the header, edits of the four string
// references, the attribute check list and the item type list.
#include "views/CGeneralView.h"

#include "PageTestSupport.h"
#include "framework/widgets/EditBox.h"
#include "item/COrvandelDoc.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"
#include "names/GeneralTables.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// The four number boxes, their spins and the fields they edit, in exchange order.
struct StringRefBox {
    int edit;
    int spin;
    // A pointer to member lets one loop run over all four boxes: (h.*b.field) picks the header
    // field that belongs to the current row.
    StringRef ItemHeader::*field;
    std::size_t offset;
};
// The order matters to ExchangeStopsAtTheFirstInvalidBox, where an invalid box blocks itself and
// the rows below it. The pairing of ids must be listed, not computed: spin 1011 follows edit 1010,
// but spin 1023 precedes edit 1024.
constexpr StringRefBox kBoxes[] = {
    {1006, 1009, &ItemHeader::identifiedDescription, 0x54},
    {1010, 1011, &ItemHeader::identifiedName, 0x0C},
    {1020, 1021, &ItemHeader::unidentifiedDescription, 0x50},
    {1024, 1023, &ItemHeader::unidentifiedName, 0x08},
};

// GoogleTest builds a new fixture for each test, so no document, page or recorded message carries
// over. Within one test the loops reuse the same harness and call Show again for each case.
class GeneralPage : public ::testing::Test {
protected:
    // The header goes into the document before the page is created, so the first fill of the
    // controls already sees it. The assertion returns from Show only; the calling test goes on
    // after a failure.
    void Show(const ItemHeader& h)
    {
        harness.Doc().GetHeader() = h;
        ASSERT_NE(harness.CreatePage(), nullptr);
    }
    // Refers to the document's live header, not to a copy, so a read after a simulated edit sees
    // what the page stored.
    ItemHeader& Hdr() { return harness.Doc().GetHeader(); }
    // Looked up by id on each call, so a test that calls Show repeatedly does not hold on to a
    // control of an earlier page.
    QLineEdit* Edit(int id) { return harness.Control<QLineEdit>(id); }
    ListViewWidget* Types() { return harness.Control<ListViewWidget>(1026); }
    ListViewWidget* Attributes() { return harness.Control<ListViewWidget>(1005); }
    UpDownButton* Spin(int id) { return harness.Control<UpDownButton>(id); }

    // Declared before the harness, so it is constructed first and destroyed last, and is in place
    // during the harness's whole lifetime.
    MessageBoxRecorder messages;
    PageHarness harness{RUNTIME_CLASS(CGeneralView)};
};

TEST_F(GeneralPage, NewItemShowsZerosNoAttributesAndBook)
{
    harness.Doc().OnNewDocument();
    ASSERT_NE(harness.CreatePage(), nullptr);
    for (const StringRefBox& b : kBoxes)
        EXPECT_EQ(Edit(b.edit)->text(), QStringLiteral("0")) << b.edit;
    EXPECT_EQ(harness.Control<QLineEdit>(1007)->text(), QString());
    EXPECT_EQ(harness.Control<QLineEdit>(1025)->text(), QString());
    EXPECT_EQ(harness.Control<QPlainTextEdit>(1008)->toPlainText(), QString());
    EXPECT_EQ(harness.Control<QPlainTextEdit>(1019)->toPlainText(), QString());

    // A new item has no attribute bit set, so all eight rows must be unchecked.
    EXPECT_EQ(Checks(Attributes()), std::vector<bool>(8, false));
    QStringList attributeTexts;
    for (const AttributeRow& r : kAttributeRows)
        attributeTexts << QString::fromLatin1(r.text);
    // Comparing the whole list checks the row order too, which matters because the row index
    // selects the attribute bit.
    EXPECT_EQ(RowTexts(Attributes()), attributeTexts);

    // Types 0 to 35 have a row each, and the row index equals the type. The label starts with the
    // type in hexadecimal: row 35 is 2 * 16 + 3, hence "23 Wand".
    ASSERT_EQ(Types()->topLevelItemCount(), 36);
    EXPECT_EQ(Types()->topLevelItem(0)->text(0), QStringLiteral("00 Book"));
    EXPECT_EQ(Types()->topLevelItem(35)->text(0), QStringLiteral("23 Wand"));
    EXPECT_EQ(SelectedRow(Types()), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
    // Filling the controls must not count as an edit, or a new item would be modified before the
    // user touched it.
    EXPECT_FALSE(harness.Doc().IsModified());
}

TEST_F(GeneralPage, StringRefsShowSignedAndReadOnlyBoxesStayEmpty)
{
    // The bit patterns are listed unsigned and the texts signed: 0xFFFFFFFF has to appear as -1,
    // and 0x80000000 as the smallest 32-bit integer.
    const struct {
        std::uint32_t stored;
        const char* shown;
    } cases[] = {
        {0xFFFFFFFF, "-1"}, {0x80000000, "-2147483648"}, {0x7FFFFFFF, "2147483647"}, {123, "123"}};
    for (const auto& c : cases) {
        ItemHeader h = NewHeader();
        for (const StringRefBox& b : kBoxes)
            (h.*b.field).set(static_cast<std::int32_t>(c.stored));
        Show(h);
        for (const StringRefBox& b : kBoxes)
            EXPECT_EQ(Edit(b.edit)->text(), QString::fromLatin1(c.shown)) << b.edit;
        EXPECT_EQ(harness.Control<QLineEdit>(1007)->text(), QString());
        EXPECT_EQ(harness.Control<QPlainTextEdit>(1019)->toPlainText(), QString());
        // Reading the fields back shows that displaying a value does not alter its bits, even at
        // the limits of the range.
        for (const StringRefBox& b : kBoxes)
            EXPECT_EQ(static_cast<std::uint32_t>((Hdr().*b.field).get()), c.stored);
    }
}

TEST_F(GeneralPage, TypingStoresOnlyTheBoxOwnField)
{
    // The last case does not fit into 32 bits: 99999999999 is stored as the largest signed value,
    // 2147483647, and no message box appears.
    const struct {
        const char* typed;
        std::int32_t stored;
    } cases[] = {{"7", 7}, {"2147483647", 2147483647}, {"99999999999", 2147483647}};
    for (const StringRefBox& b : kBoxes) {
        for (const auto& c : cases) {
            const ItemHeader before = NewHeader();
            Show(before);
            // Cleared after Show, so that the check below can only be satisfied by the typing.
            harness.Doc().SetModifiedFlag(false);
            Retype(Edit(b.edit), QString::fromLatin1(c.typed));
            ItemHeader expected = before;
            (expected.*b.field).set(c.stored);
            // Comparing all header bytes, not just the field, catches a box that writes into a
            // neighbouring field as well.
            EXPECT_EQ(HeaderBytes(Hdr()), HeaderBytes(expected)) << b.edit << " " << c.typed;
            EXPECT_TRUE(harness.Doc().IsModified());
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(GeneralPage, DigitsOnlyBoxRefusesMinusSign)
{
    Show(NewHeader());
    // The minus key is dropped and the 5 is accepted, so the box ends with 5 and not -5. Negative
    // values can be displayed, but not typed.
    Retype(Edit(1006), QStringLiteral("-5"));
    EXPECT_EQ(Edit(1006)->text(), QStringLiteral("5"));
    EXPECT_EQ(Hdr().identifiedDescription.get(), 5);
}

// Each keystroke is stored at once: 123 becomes 12, then 1. The last Backspace leaves an empty
// text, which is no integer, so one message appears and the field keeps 1.
TEST_F(GeneralPage, DeletingDigitsOneByOneKeepsTheLastValidValue)
{
    ItemHeader h = NewHeader();
    h.identifiedName = 123;
    Show(h);
    QLineEdit* edit = Edit(1010);
    edit->setFocus();
    // Puts the cursor behind the last digit, so each Backspace removes exactly one digit from the
    // end.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(Hdr().identifiedName.get(), 12);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(Hdr().identifiedName.get(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Please enter an integer.")});
    EXPECT_EQ(Hdr().identifiedName.get(), 1);
}

// With one box holding no integer, an edit of a box before it in exchange order is stored;
// an edit of that box or of one after it is not.
TEST_F(GeneralPage, ExchangeStopsAtTheFirstInvalidBox)
{
    const struct {
        int invalid;
        int edited;
        bool stored;
    } cases[] = {
        {1010, 1006, true}, {1010, 1020, false}, {1010, 1024, false}, {1024, 1006, true},
        {1024, 1010, true}, {1024, 1020, true},  {1006, 1024, false},
    };
    // Example: with 1010 emptied, typing into 1006 stores 509 because 1006 is exchanged first.
    // Typing into 1020 instead leaves its field at 50, because the exchange has already stopped at
    // 1010.
    for (const auto& c : cases) {
        ItemHeader h = NewHeader();
        for (const StringRefBox& b : kBoxes)
            (h.*b.field).set(50);
        Show(h);
        // The recorder lives as long as the test, so messages of the previous case must go before
        // this case counts its own.
        messages.texts.clear();
        Retype(Edit(c.invalid), QString());
        // Only the final, empty text is reported; the step through "5" is still a valid integer.
        ASSERT_EQ(messages.texts.size(), 1);

        QLineEdit* edited = Edit(c.edited);
        edited->setFocus();
        QTest::keyClick(edited, Qt::Key_End);
        QTest::keyClick(edited, Qt::Key_9);
        EXPECT_EQ(edited->text(), QStringLiteral("509"));
        // One message came from emptying the invalid box and one comes from this keystroke. The
        // second appears even when the edited box lies before the invalid one and its value is
        // stored.
        EXPECT_EQ(messages.texts.size(), 2) << "every notification reports the bad box again";
        EXPECT_EQ(messages.texts.back(), QStringLiteral("Please enter an integer."));
        for (const StringRefBox& b : kBoxes) {
            // Emptying "50" went through "5", the invalid box's last valid text.
            std::int32_t expected = b.edit == c.invalid                ? 5
                                    : (b.edit == c.edited && c.stored) ? 509
                                                                       : 50;
            EXPECT_EQ((Hdr().*b.field).get(), expected)
                << "invalid " << c.invalid << " edited " << c.edited << " field of " << b.edit;
        }
    }
}

TEST_F(GeneralPage, SpinsStepAndWrapBetweenZeroAnd32676)
{
    // Stepping down from 0 gives 32676 and stepping up from 32676 gives 0, while 32675 still steps
    // normally to 32676. The cases mix arrow clicks and keys, as both must follow the same range.
    const struct {
        std::int32_t start;
        bool up;
        bool byKey;
        std::int32_t stored;
    } cases[] = {
        {5, true, false, 6},    {5, false, true, 4},         {0, false, false, 32676},
        {32676, true, true, 0}, {32675, true, false, 32676}, {0, true, true, 1},
    };
    for (const StringRefBox& b : kBoxes) {
        for (const auto& c : cases) {
            ItemHeader h = NewHeader();
            (h.*b.field).set(c.start);
            Show(h);
            EXPECT_EQ(Spin(b.spin)->lower(), 0);
            EXPECT_EQ(Spin(b.spin)->upper(), 32676);
            // The key goes to the edit box, not to the spin: the Up and Down keys there must step
            // the value just as a click on the arrows does.
            if (c.byKey)
                QTest::keyClick(Edit(b.edit), c.up ? Qt::Key_Up : Qt::Key_Down);
            else
                ClickArrow(Spin(b.spin), c.up);
            EXPECT_EQ((Hdr().*b.field).get(), c.stored) << b.edit << " from " << c.start;
            EXPECT_EQ(Edit(b.edit)->text(), QString::number(c.stored));
        }
    }
}

TEST_F(GeneralPage, TypedValueMayExceedTheSpinRange)
{
    Show(NewHeader());
    // 40000 lies above the spin's upper limit of 32676. That limit governs stepping only, so the
    // typed number is stored as it is.
    Retype(Edit(1020), QStringLiteral("40000"));
    EXPECT_EQ(Hdr().unidentifiedDescription.get(), 40000);
}

TEST_F(GeneralPage, AttributeRowsFollowTheirMasks)
{
    // Row n shows bit n, counted from the lowest. For example 0x29 is 0x20 + 0x08 + 0x01, so rows
    // 5, 3 and 0 are checked.
    const struct {
        std::uint8_t stored;
        std::vector<bool> checks;
    } cases[] = {
        {0xFF, std::vector<bool>(8, true)},
        {0x02, {false, true, false, false, false, false, false, false}},
        {0x29, {true, false, false, true, false, true, false, false}}, // the three "Unknown" rows
        {0xC0, {false, false, false, false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        ItemHeader h = NewHeader();
        h.attributes = c.stored;
        Show(h);
        EXPECT_EQ(Checks(Attributes()), c.checks) << int(c.stored);
        EXPECT_EQ(Hdr().attributes.get(), c.stored) << "the refresh stores nothing";
    }
}

// Each toggle changes one bit and keeps the others: 0x02 plus row 4 (0x10) gives 0x12, removing
// row 1 (0x02) gives 0x10, and adding row 7 (0x80) gives 0x90.
TEST_F(GeneralPage, CheckBoxClicksAndSpaceBarStoreTheBits)
{
    ItemHeader h = NewHeader();
    h.attributes = 0x02;
    // A marker next to the attribute byte: a store wider than one byte would overwrite it.
    h.unknown19[0] = 0xAB;
    Show(h);
    ClickRowCheck(Attributes(), 4); // "Cursed"
    EXPECT_EQ(Hdr().attributes.get(), 0x12);
    EXPECT_TRUE(harness.Doc().IsModified());
    ClickRowCheck(Attributes(), 1); // "Two-Handed"
    EXPECT_EQ(Hdr().attributes.get(), 0x10);

    Attributes()->setFocus();
    // The space bar acts on the current row, so row 7 has to be made current first.
    Attributes()->setCurrentItem(Attributes()->topLevelItem(7));
    QTest::keyClick(Attributes(), Qt::Key_Space); // "Bow"
    EXPECT_EQ(Hdr().attributes.get(), 0x90);
    EXPECT_EQ(Hdr().unknown19[0], 0xAB) << "the bytes after the attribute byte are not touched";
}

TEST_F(GeneralPage, ClickOnRowTextOnlySelects)
{
    ItemHeader h = NewHeader();
    h.attributes = 0x02;
    Show(h);
    harness.Doc().SetModifiedFlag(false);
    // Hits the text of row 4, not its check box: the selection moves, but bit 4 stays clear and
    // the document stays unmodified.
    ClickRowText(Attributes(), 4);
    EXPECT_EQ(SelectedRow(Attributes()), 4);
    EXPECT_EQ(Hdr().attributes.get(), 0x02);
    EXPECT_FALSE(harness.Doc().IsModified());
}

TEST_F(GeneralPage, TypeIsStoredByClickNeverByKeyboard)
{
    Show(NewHeader());
    harness.Doc().SetModifiedFlag(false);
    ClickRowText(Types(), 3);
    EXPECT_EQ(Hdr().itemType.get(), 3);
    EXPECT_TRUE(harness.Doc().IsModified());

    // Cleared again because the click above set it; from here on only the arrow keys could set it.
    harness.Doc().SetModifiedFlag(false);
    Types()->setFocus();
    QTest::keyClick(Types(), Qt::Key_Down);
    QTest::keyClick(Types(), Qt::Key_Down);
    // Two steps down from row 3 select row 5, while the header still holds 3. The selection and
    // the stored type may therefore differ, and code must not take the one for the other.
    EXPECT_EQ(SelectedRow(Types()), 5);
    EXPECT_EQ(Hdr().itemType.get(), 3);
    EXPECT_FALSE(harness.Doc().IsModified());

    // A click needs a point inside the viewport, so the last row is scrolled into view first.
    Types()->scrollToItem(Types()->topLevelItem(35));
    ClickRowText(Types(), 35);
    EXPECT_EQ(Hdr().itemType.get(), 35);
}

TEST_F(GeneralPage, TypeWithoutRowSelectsNothingAndStaysStored)
{
    // 36 is the first value past the last row, and 0xFFFF is the largest a 16-bit type can hold.
    for (std::uint16_t stored : {std::uint16_t{36}, std::uint16_t{0xFFFF}}) {
        ItemHeader h = NewHeader();
        h.itemType = stored;
        Show(h);
        EXPECT_EQ(SelectedRow(Types()), -1) << stored;
        EXPECT_TRUE(Types()->selectedItems().isEmpty());
        EXPECT_EQ(Hdr().itemType.get(), stored);
    }

    ItemHeader h = NewHeader();
    h.itemType = 35;
    Show(h);
    EXPECT_EQ(SelectedRow(Types()), 35);
    EXPECT_EQ(Types()->topLevelItem(35)->text(0), QStringLiteral("23 Wand"));

    // A later refresh (New, Open) with a type that has no row keeps the row selected before;
    // the list is not filled again.
    Hdr().itemType = 40;
    // Called on the existing page, since Show would create a new one and lose the earlier
    // selection.
    harness.Page()->OnInitialUpdate();
    EXPECT_EQ(SelectedRow(Types()), 35);
    // A second fill that appended rows would raise this count above 36.
    EXPECT_EQ(Types()->topLevelItemCount(), 36);
    EXPECT_EQ(Hdr().itemType.get(), 40);
    Hdr().itemType = 2;
    harness.Page()->OnInitialUpdate();
    EXPECT_EQ(SelectedRow(Types()), 2);
}

// The stored type's row is scrolled fully into view, the last one included.
TEST_F(GeneralPage, StoredTypeRowIsScrolledFullyIntoView)
{
    // The last row, one in the middle and the first cover both ends of the list.
    for (std::uint16_t stored : {std::uint16_t{35}, std::uint16_t{20}, std::uint16_t{0}}) {
        ItemHeader h = NewHeader();
        h.itemType = stored;
        Show(h);
        // Lets pending events, layout among them, run before the row's position is measured.
        QApplication::processEvents();
        const QRect row = Types()->visualItemRect(Types()->topLevelItem(stored));
        EXPECT_TRUE(Types()->viewport()->rect().contains(row)) << stored;
    }
}

// A Ctrl+click on the selected row leaves no row selected: the click stores nothing.
TEST_F(GeneralPage, ClickLeavingNoSelectionStoresNothing)
{
    ItemHeader h = NewHeader();
    h.itemType = 4;
    Show(h);
    harness.Doc().SetModifiedFlag(false);
    QTest::mouseClick(Types()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      RowTextPoint(Types(), 4));
    // A hard assertion, because the checks below prove nothing unless the click really removed the
    // selection.
    ASSERT_EQ(SelectedRow(Types()), -1);
    EXPECT_EQ(Hdr().itemType.get(), 4);
    EXPECT_FALSE(harness.Doc().IsModified());
}

// Values the controls cannot show survive edits of other fields and a save unchanged.
TEST_F(GeneralPage, UnshownValuesSurviveEditsAndSave)
{
    for (std::uint16_t type : {std::uint16_t{36}, std::uint16_t{0xFFFF}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string in = dir.filePath(QStringLiteral("in.itm")).toStdString();
        const std::string out = dir.filePath(QStringLiteral("out.itm")).toStdString();

        ItemHeader h = NewHeader();
        h.itemType = type;
        h.identifiedName.set(-1);
        h.unidentifiedName.set(static_cast<std::int32_t>(0x80000000));
        h.attributes = 0xA5;
        h.unknown19[0] = 1;
        h.unknown19[1] = 2;
        h.unknown19[2] = 3;
        // An item file here consists of the header bytes alone, so the whole file can be compared
        // with one header.
        WriteFile(in, HeaderBytes(h));
        ASSERT_TRUE(harness.Doc().OnOpenDocument(in));
        ASSERT_NE(harness.CreatePage(), nullptr);
        EXPECT_EQ(Edit(1010)->text(), QStringLiteral("-1"));

        Retype(Edit(1006), QStringLiteral("77"));
        ClickRowText(Attributes(), 3);          // selection only
        QTest::keyClick(Types(), Qt::Key_Down); // browsing only
        ASSERT_TRUE(harness.Doc().OnSaveDocument(out));

        // Built from the original header with one field changed, so an unintended change to any
        // other byte makes the comparison fail.
        ItemHeader expected = h;
        expected.identifiedDescription = 77;
        EXPECT_EQ(ReadFile(out), HeaderBytes(expected)) << type;
    }
}

TEST_F(GeneralPage, EditsOfANewItemReachTheSavedFile)
{
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("out.itm")).toStdString();
    harness.Doc().OnNewDocument();
    ASSERT_NE(harness.CreatePage(), nullptr);
    ClickRowText(Types(), 9);
    ClickRowCheck(Attributes(), 2);
    Retype(Edit(1024), QStringLiteral("1234"));
    ASSERT_TRUE(harness.Doc().OnSaveDocument(out));
    ByteVec bytes = ReadFile(out);
    ASSERT_EQ(bytes.size(), 114u);
    // The type is a 16-bit value with its low byte first, so 9 is stored as 09 00.
    EXPECT_EQ(bytes[0x1C], 9);
    EXPECT_EQ(bytes[0x1D], 0);
    // Row 2 stands for bit 2, which is 0x04.
    EXPECT_EQ(bytes[0x18], 0x04);
    // Low byte first again: 1234 is 0x04D2, so the bytes are D2 and 04, and 0xD2 + (0x04 << 8) =
    // 210 + 1024.
    EXPECT_EQ(bytes[0x08] | bytes[0x09] << 8, 1234);
}

// A page whose document is not an item document shows and stores nothing.
TEST(GeneralPageOtherDocument, DoesNothing)
{
    MessageBoxRecorder messages;
    struct OtherDoc : CDocument {};
    OtherDoc doc;
    QWidget host;
    struct HostWnd : CWnd {
    } parent;
    parent.Attach(&host);
    host.show();
    auto* page = dynamic_cast<CFormView*>(RUNTIME_CLASS(CGeneralView)->CreateObject());
    CCreateContext context;
    // The context hands the page its document at creation; here it is one that holds no item
    // header.
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, QRect(0, 0, 600, 600),
                             &parent, 0, &context));
    page->OnInitialUpdate();
    auto* types = qobject_cast<ListViewWidget*>(page->GetDlgItem(1026)->GetSafeHwnd());
    // Not even the fixed type names are filled in without an item document.
    EXPECT_EQ(types->topLevelItemCount(), 0);
    // The controls themselves still exist and accept input, so the page must also ignore the
    // notifications that typing causes.
    Retype(qobject_cast<QLineEdit*>(page->GetDlgItem(1006)->GetSafeHwnd()), QStringLiteral("5"));
    EXPECT_FALSE(doc.IsModified());
    // Destroyed here, while the document, the host widget and the parent it uses are still alive.
    page->DestroyWindow();
}

TEST_F(GeneralPage, Screenshot)
{
    ItemHeader h = NewHeader();
    h.identifiedName = 1234;
    h.identifiedDescription = 1235;
    h.unidentifiedName.set(-1);
    h.unidentifiedDescription = 40000;
    // 0x16 is 0x10 + 0x04 + 0x02, so rows 4, 2 and 1 appear checked.
    h.attributes = 0x16;
    h.itemType = 0x14;
    Show(h);
    SaveScreenshot(harness.Page()->GetFormWidget(), QStringLiteral("page-general.png"));
}

// The page inside the real main window: the first tab at start-up, refreshed in place by Open.
TEST(GeneralPageInMainWindow, ShowsNewItemAndIsRefreshedByOpen)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    ASSERT_EQ(app.CurrentTab(), 0);
    ASSERT_NE(dynamic_cast<CGeneralView*>(app.CurrentPage()), nullptr);
    auto* types = app.Control<ListViewWidget>(1026);
    EXPECT_EQ(app.Control<QLineEdit>(1010)->text(), QStringLiteral("0"));
    EXPECT_EQ(SelectedRow(types), 0);
    EXPECT_EQ(Checks(app.Control<ListViewWidget>(1005)), std::vector<bool>(8, false));

    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("odd.itm"));
    ItemHeader h = NewHeader();
    h.itemType = 0xFFFF;
    h.identifiedName.set(-1);
    h.attributes = 0x81;
    WriteFile(in.toStdString(), HeaderBytes(h));
    ASSERT_TRUE(app.OpenFile(in));
    EXPECT_EQ(app.Control<QLineEdit>(1010)->text(), QStringLiteral("-1"));
    // The type 0xFFFF has no row, so row 0 from the start-up item remains selected, although the
    // header below holds 0xFFFF.
    EXPECT_EQ(SelectedRow(app.Control<ListViewWidget>(1026)), 0) << "the row selected before stays";
    EXPECT_EQ(Checks(app.Control<ListViewWidget>(1005)),
              (std::vector<bool>{true, false, false, false, false, false, false, true}));
    EXPECT_EQ(app.Doc().GetHeader().itemType.get(), 0xFFFF);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(GeneralPageInMainWindow, EditsReachTheSavedFileAndNothingElseChanges)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.itm"));
    const QString out = dir.filePath(QStringLiteral("out.itm"));
    ItemHeader h = NewHeader();
    // 36 has no row in the type list, so it can survive only if the page leaves the stored type
    // alone.
    h.itemType = 36;
    h.unidentifiedName.set(-1);
    h.unknown19[2] = 0x77;
    WriteFile(in.toStdString(), HeaderBytes(h));
    ASSERT_TRUE(app.OpenFile(in));
    // Opening an item with such a type and filling the controls must not mark it as modified.
    EXPECT_FALSE(app.Doc().IsModified());

    Retype(app.Control<QLineEdit>(1006), QStringLiteral("4242"));
    EXPECT_TRUE(app.Doc().IsModified());
    ClickRowCheck(app.Control<ListViewWidget>(1005), 4); // "Cursed"
    ASSERT_TRUE(app.SaveAs(out));

    // Type 36, the -1 reference and the 0x77 byte come from the opened header, so the comparison
    // also proves that they were saved unchanged.
    ItemHeader expected = h;
    expected.identifiedDescription = 4242;
    expected.attributes = 0x10;
    EXPECT_EQ(ReadFile(out.toStdString()), HeaderBytes(expected));
}

} // namespace

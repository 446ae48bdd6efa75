// SPDX-License-Identifier: GPL-3.0-or-later
// The "Statistics/Effects" page on real widgets: header fields, the equipped-effect list and
// the dialogs it opens, driven by mouse and key events.
#include "views/CStatsView.h"

#include "PageTestSupport.h"
#include "tests/support/MainWindowHarness.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/PageHarness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace pagetest;

namespace {

// An unscoped enum, so the names convert to the int ids that the lookups take. They are valid on
// this page only: the dialogs reuse the numbers, for example 1018 is the Delete button here and an
// edit in the dialog behind kUnknown.
enum : int {
    kPrice = 1038,
    kMaxQuantity = 1039,
    kLore = 1013,
    kWeight = 1040,
    kItemFile = 1041,
    kLoreSpin = 1014,
    kList = 1028,
    kNew = 1017,
    kDelete = 1018,
    kProperties = 1019,
    kUnknown = 1011,
};

// The helpers are public because the lambdas in the table of
// OnlyActionsThatChangeTheItemMarkItModified call them through a StatsPageTest reference, which
// protected access would not allow.
class StatsPageTest : public ::testing::Test {
public:
    // Builds a page from the current document, so header values and effects have to be set first.
    // Calling it again replaces the page, which is how a test returns to the tab. The window is
    // activated because keyboard focus, which the Tab test relies on, needs an active window.
    void Open()
    {
        page = dynamic_cast<CStatsView*>(h.CreatePage());
        ASSERT_NE(page, nullptr);
        Activate(page->GetSafeHwnd());
    }
    COrvandelDoc& Doc() { return h.Doc(); }
    ItemHeader& Header() { return h.Doc().GetHeader(); }
    QLineEdit* Edit(int id) { return h.Control<QLineEdit>(id); }
    ListViewWidget* List() { return h.Control<ListViewWidget>(kList); }
    // Returned as a plain QWidget, which is enough for clicks and positions.
    QWidget* Button(int id) { return h.Control(id); }
    // Gives equipped effect i the type 100 + i, so that each record can be told apart.
    void AddMarkedEffects(int n)
    {
        // The type follows the loop counter and not the returned index, so the two agree only if
        // the item has no effects yet.
        for (int i = 0; i < n; ++i)
            Doc().GetEquippedEffect(Doc().AddEquippedEffect()).type =
                static_cast<std::uint16_t>(100 + i);
    }
    // Reads the document and not the list, so a test can compare the records with the row labels
    // independently. That matters because labels may go stale after a delete.
    std::vector<int> EffectTypes()
    {
        std::vector<int> types;
        for (int i = 0; i < Doc().GetEquippedEffectCount(); ++i)
            types.push_back(Doc().GetEquippedEffect(i).type);
        return types;
    }

    PageHarness h{RUNTIME_CLASS(CStatsView)};
    // Null until Open() has run.
    CStatsView* page = nullptr;
};

TEST_F(StatsPageTest, EmptyItemShowsZerosAndAnEmptyListWhoseButtonsDoNothing)
{
    Open();
    for (int id : {kPrice, kMaxQuantity, kLore, kWeight})
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("0")) << id;
    EXPECT_EQ(Edit(kItemFile)->text(), QString());
    EXPECT_EQ(List()->topLevelItemCount(), 0);

    // Counts dialogs that open while the buttons are pressed. With no row selected, neither button
    // may open one or touch the document.
    ModalCatcher catcher;
    ClickButton(Button(kProperties));
    ClickButton(Button(kDelete));
    EXPECT_EQ(catcher.opened, 0);
    EXPECT_EQ(Doc().GetEquippedEffectCount(), 0);
    EXPECT_FALSE(Doc().IsModified());
}

// The fill converts each field as its type says: 16-bit fields zero-extended, 32-bit signed.
TEST_F(StatsPageTest, FillShowsStoredValuesWithTheirConversions)
{
    // The top bit alone is the lowest signed 32-bit value, so the box must read -2147483648.
    Header().price = static_cast<std::int32_t>(0x80000000u);
    Header().maxQuantity = 0xFFFF;
    // Read as a signed 16-bit number this would be -2; zero extension gives 65534.
    Header().loreToIdentify = 0xFFFE;
    Header().weight = -7;
    // Eight characters fill the field to its last byte, so the text has to end without a NUL.
    Header().replacementItem.SetText("ABCDEFGH");
    AddMarkedEffects(3);
    Open();
    EXPECT_EQ(Edit(kPrice)->text(), QStringLiteral("-2147483648"));
    EXPECT_EQ(Edit(kMaxQuantity)->text(), QStringLiteral("65535"));
    EXPECT_EQ(Edit(kLore)->text(), QStringLiteral("65534"));
    EXPECT_EQ(Edit(kWeight)->text(), QStringLiteral("-7"));
    EXPECT_EQ(Edit(kItemFile)->text(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(RowTexts(List()), (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 1"),
                                             QStringLiteral("Effect 2")}));
    // Filling the list selects no row, which is why Properties and Delete need a click on a row
    // first.
    EXPECT_EQ(SelectedRow(List()), -1);
    EXPECT_FALSE(Doc().IsModified());
}

// Typing stores the one field of the edit, converted; no other header byte changes.
TEST_F(StatsPageTest, TypingStoresTheFieldOfTheEdit)
{
    struct Case {
        int id;
        const char* typed;
        // Byte position of the field within the header record.
        std::size_t offset;
        // The bytes expected at that position, low byte first. The length of the vector is the
        // width of the field.
        std::vector<std::uint8_t> stored;
    };
    // The two widths treat excess differently. A 16-bit field keeps the low 16 bits: 70000 is
    // 0x11170, which leaves 0x1170, or 4464, and 65536 leaves 0. A 32-bit field stops at the upper
    // bound, so 3000000000 becomes 0x7FFFFFFF.
    const Case cases[] = {
        {kLore, "70000", 0x42, {0x70, 0x11}}, // 4464: the low 16 bits
        {kMaxQuantity, "65536", 0x38, {0x00, 0x00}},
        {kMaxQuantity, "65535", 0x38, {0xFF, 0xFF}},
        {kPrice, "1234", 0x34, {0xD2, 0x04, 0x00, 0x00}},
        {kPrice, "99999999999", 0x34, {0xFF, 0xFF, 0xFF, 0x7F}}, // beyond 32 bits: the bound
        {kWeight, "3000000000", 0x4C, {0xFF, 0xFF, 0xFF, 0x7F}},
        {kItemFile, "ab", 0x10, {'a', 'b', 0, 0, 0, 0, 0, 0}},
        {kItemFile,
         "ABCDEFGHI",
         0x10,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}}, // the ninth is refused
        {kItemFile, "", 0x10, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " <- " << c.typed);
        // Empties the item so that no value stored by the previous case is left when the next page
        // is filled.
        Doc().DeleteContents();
        // An old name longer than "ab" shows whether the bytes behind the new text are cleared.
        Header().replacementItem.SetText("OLDNAME");
        Open();
        // Copied after Open(), so the comparison below covers the typing and nothing that came
        // before it.
        ItemHeader expected = Header();
        std::memcpy(RecordBytes(expected) + c.offset, c.stored.data(), c.stored.size());
        MessageBoxRecorder messages;
        Retype(Edit(c.id), QString::fromLatin1(c.typed));
        EXPECT_EQ(BytesOf(Header()), BytesOf(expected));
        // Numbers too large for their field are converted silently; unlike on the Restrictions
        // page, no message appears.
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

TEST_F(StatsPageTest, SpinButtonStepsWithinItsRangeAndWraps)
{
    Open();
    auto* spin = h.Control<UpDownButton>(kLoreSpin);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->lower(), 0);
    EXPECT_EQ(spin->upper(), 32676);
    // The new item starts at 0, so one step down wraps to the upper end and the following step up
    // returns to 0.
    ClickArrow(spin, false);
    EXPECT_EQ(Edit(kLore)->text(), QStringLiteral("32676"));
    // The step changes the text of the box, and that change has to reach the header just as typing
    // does.
    EXPECT_EQ(Header().loreToIdentify, 32676);
    ClickArrow(spin, true);
    EXPECT_EQ(Edit(kLore)->text(), QStringLiteral("0"));
    EXPECT_EQ(Header().loreToIdentify, 0);
}

// Every change reads the whole page back; the read-back stops at the first invalid edit, so
// the members after it keep their values while it stays empty.
TEST_F(StatsPageTest, AnEmptyNumberEditStopsTheReadBackAtItsPlace)
{
    // Three different starting values, so that a field which received another one's value would be
    // recognized.
    Header().loreToIdentify = 7;
    Header().price = 5;
    Header().weight = 9;
    Open();
    MessageBoxRecorder messages;
    const QString message = QStringLiteral("Please enter an integer.");

    Retype(Edit(kLore), QString()); // first in the exchange order
    // Replacing the text by nothing is one change, hence one message.
    EXPECT_EQ(messages.texts, QStringList{message});
    EXPECT_EQ(Header().loreToIdentify, 7);
    Retype(Edit(kPrice), QStringLiteral("77"));
    // One message from before plus one for each of the two typed digits. Each read-back fails at
    // the empty lore box before it gets to the price.
    EXPECT_EQ(messages.texts.size(), 3); // once per key
    EXPECT_EQ(Edit(kPrice)->text(), QStringLiteral("77"));
    EXPECT_EQ(Header().price, 5);
    // The read-back now passes the lore box, but the document receives just the field whose edit
    // changed. The 77 typed earlier stays on screen and the stored price stays 5.
    Retype(Edit(kLore), QStringLiteral("3"));
    EXPECT_EQ(Header().loreToIdentify, 3);
    EXPECT_EQ(Header().price, 5); // not stored until its own edit changes again

    messages.texts.clear();
    Retype(Edit(kWeight), QString()); // last in the exchange order
    EXPECT_EQ(messages.texts, QStringList{message});
    EXPECT_EQ(Header().weight, 9);
    Retype(Edit(kPrice), QStringLiteral("8"));
    // The weight is last, so the price is read before the read-back fails and is stored in spite
    // of the empty box behind it.
    EXPECT_EQ(Header().price, 8);
    // One message for emptying the weight box and one for the digit typed into the price, whose
    // read-back still ends at the weight.
    EXPECT_EQ(messages.texts.size(), 2);
}

// Tab walks the template order: on screen the list buttons read New, Properties, Delete, but
// Delete comes before Properties; spin buttons and labels take no focus.
TEST_F(StatsPageTest, TabWalksTheTemplateOrder)
{
    // Follows the order of the controls in the template, which puts kDelete before kProperties
    // even though the screen shows them the other way round.
    const std::vector<int> order = {kItemFile, kPrice, kMaxQuantity, kLore,       kWeight,
                                    kList,     kNew,   kDelete,      kProperties, kUnknown};
    Open();
    Edit(kItemFile)->setFocus(Qt::TabFocusReason);
    std::vector<int> seen;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Null when the application has no active window, so this is asserted before the pointer
        // is used.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The controls carry their id as the object name, which turns the focused widget back into
        // a number.
        seen.push_back(focused->objectName().toInt());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(seen, order);
    // The horizontal positions prove the screen order, New, Properties, Delete, that the Tab order
    // departs from.
    EXPECT_LT(Button(kNew)->x(), Button(kProperties)->x());
    EXPECT_LT(Button(kProperties)->x(), Button(kDelete)->x());
}

TEST_F(StatsPageTest, NewAppendsASelectedRowNamedAfterTheNewRecord)
{
    AddMarkedEffects(3);
    Open();
    ClickButton(Button(kNew));
    EXPECT_EQ(RowTexts(List()).back(), QStringLiteral("Effect 3"));
    // The new row is selected at once, so Properties or Delete would act on it without another
    // click.
    EXPECT_EQ(SelectedRow(List()), 3);
    ASSERT_EQ(Doc().GetEquippedEffectCount(), 4);
    const ItemEffect& added = Doc().GetEquippedEffect(3);
    // Compares the raw bytes of the record, so a nonzero value in any field of a new effect is
    // caught.
    EXPECT_EQ(std::vector<std::uint8_t>(RecordBytes(added), RecordBytes(added) + kEffectSize),
              std::vector<std::uint8_t>(kEffectSize, 0));
    EXPECT_TRUE(Doc().IsModified());
}

// Rows keep the labels they were made with until the next fill; row i is always record i.
TEST_F(StatsPageTest, RowsStayLinkedByPositionAcrossDeleteNewAndRefill)
{
    AddMarkedEffects(3);
    Open();
    // Deleting the middle row is what makes labels and positions disagree: the row left at index 1
    // is still called "Effect 2".
    ClickRowText(List(), 1);
    ClickButton(Button(kDelete));
    EXPECT_EQ(RowTexts(List()),
              (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 2")}));
    // After the delete the selection moves to the row before the deleted one.
    EXPECT_EQ(SelectedRow(List()), 0);
    EXPECT_EQ(EffectTypes(), (std::vector<int>{100, 102}));

    // Properties on the second row edits the record that was third.
    ClickRowText(List(), 1);
    // The handler has to be set up before the click. The dialog is modal, so the click does not
    // return until the dialog is closed.
    WhenModalOpens([](QWidget* dialog) {
        Retype(DialogControl<QLineEdit>(dialog, 1016), QStringLiteral("77")); // probability
        PressDialogButton(dialog, IDOK);
    });
    ClickButton(Button(kProperties));
    EXPECT_EQ(Doc().GetEquippedEffect(1).probability, 77);
    // An edit that went by the label, by the old index or to the first record would show up in
    // this line or the one before.
    EXPECT_EQ(Doc().GetEquippedEffect(0).probability, 0);
    EXPECT_EQ(EffectTypes(), (std::vector<int>{100, 102}));

    // The new record gets index 2 and its row is named after that index, so two rows now read
    // "Effect 2". The duplicate is expected and lasts until the next fill.
    ClickButton(Button(kNew));
    EXPECT_EQ(RowTexts(List()), (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 2"),
                                             QStringLiteral("Effect 2")}));
    EXPECT_EQ(SelectedRow(List()), 2);

    // The fill numbers the rows by position, which removes the duplicate, and selects nothing.
    Open(); // leave the tab and come back
    EXPECT_EQ(RowTexts(List()), (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 1"),
                                             QStringLiteral("Effect 2")}));
    EXPECT_EQ(SelectedRow(List()), -1);
}

TEST_F(StatsPageTest, DeletingTheOnlyRowLeavesNothingSelected)
{
    AddMarkedEffects(1);
    Open();
    ClickRowText(List(), 0);
    // With no row before or after the deleted one, there is nothing to move the selection to, so
    // it is reported as -1.
    ClickButton(Button(kDelete));
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(SelectedRow(List()), -1);
    EXPECT_EQ(Doc().GetEquippedEffectCount(), 0);
}

// A double-click opens the dialog on the selected record; Cancel leaves it unchanged.
TEST_F(StatsPageTest, DoubleClickOpensTheSelectedEffectAndCancelKeepsIt)
{
    AddMarkedEffects(2);
    Open();
    ClickRowText(List(), 1);
    // Cleared right before the dialog, so the flag at the end tells whether Cancel modified the
    // item.
    Doc().SetModifiedFlag(false);
    // Counts the runs of the handler. Without it the test would also pass if the double-click
    // opened no dialog at all.
    int opened = 0;
    WhenModalOpens([&opened](QWidget* dialog) {
        ++opened;
        Retype(DialogControl<QLineEdit>(dialog, 1016), QStringLiteral("55"));
        PressDialogButton(dialog, IDCANCEL);
    });
    DoubleClickRow(List(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Doc().GetEquippedEffect(1).probability, 0);
    EXPECT_EQ(EffectTypes(), (std::vector<int>{100, 101}));
    EXPECT_FALSE(Doc().IsModified());
}

// The dialog shows the nine bytes in order and they go back only on OK, all of them.
TEST_F(StatsPageTest, UnknownBytesGoBackOnlyOnOk)
{
    // The nine bytes lie in three separate runs of three, four and two bytes.
    const std::size_t offsets[] = {0x19, 0x1A, 0x1B, 0x60, 0x61, 0x62, 0x63, 0x6E, 0x6F};
    // Stores 10 to 18, a different value for each byte, so a swapped pair is visible in the
    // dialog.
    for (std::size_t k = 0; k < 9; ++k)
        RecordBytes(Header())[offsets[k]] = static_cast<std::uint8_t>(10 + k);
    Open();
    // Taken once and used for both answers, because Cancel must leave the header exactly as it
    // was.
    const ItemHeader before = Header();

    // Cancel goes first, since OK changes the header and the second dialog has to start from the
    // same nine values.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        QStringList shown;
        WhenModalOpens([&shown, answer](QWidget* dialog) {
            // The ids run in the same order as the offsets, so 1012 is the third box and stands
            // for offset 0x1B.
            for (int id = 1010; id <= 1018; ++id)
                shown << DialogControl<QLineEdit>(dialog, id)->text();
            Retype(DialogControl<QLineEdit>(dialog, 1012), QStringLiteral("7"));
            PressDialogButton(dialog, answer);
        });
        ClickButton(Button(kUnknown));
        EXPECT_EQ(shown,
                  (QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                               QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
                               QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18")}));
        ItemHeader expected = before;
        // Though all nine bytes are written back, just the third may differ from the earlier
        // header.
        if (answer == IDOK)
            RecordBytes(expected)[0x1B] = 7;
        EXPECT_EQ(BytesOf(Header()), BytesOf(expected));
        EXPECT_EQ(Doc().IsModified(), answer == IDOK);
        if (answer == IDOK)
            break;
    }
}

// The flag follows the bytes: a change sets it, an action that changes nothing does not.
TEST_F(StatsPageTest, OnlyActionsThatChangeTheItemMarkItModified)
{
    struct Case {
        const char* name;
        bool changes;
        // A plain function pointer; the lambdas in the table convert to it because they capture
        // nothing.
        void (*act)(StatsPageTest& t);
    };
    // Retyping the price 0 and pressing OK on unchanged bytes both go through the storing path but
    // leave the item as it was, so they must not set the flag.
    const Case cases[] = {
        {"fill", false, [](StatsPageTest&) {}},
        {"typing the same number", false,
         [](StatsPageTest& t) { Retype(t.Edit(kPrice), QStringLiteral("0")); }},
        {"typing a number", true,
         [](StatsPageTest& t) { Retype(t.Edit(kWeight), QStringLiteral("4")); }},
        {"typing a name", true,
         [](StatsPageTest& t) { Retype(t.Edit(kItemFile), QStringLiteral("X")); }},
        {"New", true, [](StatsPageTest& t) { ClickButton(t.Button(kNew)); }},
        {"Delete", true,
         [](StatsPageTest& t) {
             ClickRowText(t.List(), 0);
             ClickButton(t.Button(kDelete));
         }},
        {"Unknown... OK unchanged", false,
         [](StatsPageTest& t) {
             WhenModalOpens([](QWidget* d) { PressDialogButton(d, IDOK); });
             ClickButton(t.Button(kUnknown));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc().DeleteContents();
        Doc().SetModifiedFlag(false);
        // Runs after the flag is cleared, and "fill" still expects it clear. Adding an effect
        // directly to the document therefore must not set the flag, while adding one with the New
        // button must.
        AddMarkedEffects(1);
        Open();
        c.act(*this);
        EXPECT_EQ(Doc().IsModified(), c.changes);
    }
}

} // namespace

namespace {
// Writes the page with a sample item to $ORVANDEL_SCREENSHOT_DIR/page-stats.png when asked.
TEST_F(StatsPageTest, Screenshot)
{
    const QByteArray dir = qgetenv("ORVANDEL_SCREENSHOT_DIR");
    // Ends the test as skipped, so a run without the variable neither fails nor writes a file.
    if (dir.isEmpty())
        GTEST_SKIP() << "set ORVANDEL_SCREENSHOT_DIR to write the screenshot";
    Header().price = 1500;
    Header().maxQuantity = 1;
    Header().loreToIdentify = 25;
    Header().weight = 7;
    Header().replacementItem.SetText("SW1H01");
    AddMarkedEffects(4);
    Open();
    // Selects a row so that the picture shows the highlight.
    ClickRowText(List(), 1);
    // The variable holds bytes in the local encoding, so the directory is converted accordingly.
    const QString path = QString::fromLocal8Bit(dir) + QStringLiteral("/page-stats.png");
    // Fails if the picture cannot be written, for example because the directory does not exist.
    EXPECT_TRUE(page->GetSafeHwnd()->grab().save(path));
}
} // namespace

namespace {
// The page inside the real main window, reached by a click on its tab.
class StatsPageInMainWindowTest : public ::testing::Test {
public:
    static constexpr int kStatsTab = 3;
    // Can be called again after another tab was selected. A failed assertion returns from this
    // function, while the calling test goes on.
    void ShowPage()
    {
        ASSERT_TRUE(w.Started());
        w.SelectTab(kStatsTab);
        ASSERT_NE(dynamic_cast<CStatsView*>(w.CurrentPage()), nullptr);
    }
    QLineEdit* Edit(int id) { return w.Control<QLineEdit>(id); }
    ListViewWidget* List() { return w.Control<ListViewWidget>(kList); }
    QWidget* Button(int id) { return w.Control(id); }
    MainWindowHarness w;
};

TEST_F(StatsPageInMainWindowTest, TabShowsTheHeaderFieldsOfTheItem)
{
    ItemHeader& header = w.Doc().GetHeader();
    header.price = -3;
    // A value above 32767, so that treating the field as signed would show a negative number.
    header.loreToIdentify = 0xFFFE;
    header.replacementItem.SetText("SW1H01");
    w.Doc().AddEquippedEffect();
    ShowPage();
    EXPECT_EQ(Edit(kPrice)->text(), QStringLiteral("-3"));
    EXPECT_EQ(Edit(kLore)->text(), QStringLiteral("65534"));
    EXPECT_EQ(Edit(kItemFile)->text(), QStringLiteral("SW1H01"));
    EXPECT_EQ(RowTexts(List()), QStringList{QStringLiteral("Effect 0")});
}

// Leaving the tab destroys the page; coming back builds the labels from the positions again.
TEST_F(StatsPageInMainWindowTest, LeavingTheTabAndReturningRenumbersTheRows)
{
    // The types mark the records, which makes it possible to tell after the renumbering which
    // record is at which position.
    for (int i = 0; i < 3; ++i)
        w.Doc().GetEquippedEffect(w.Doc().AddEquippedEffect()).type =
            static_cast<std::uint16_t>(100 + i);
    ShowPage();
    ClickRowText(List(), 1);
    ClickButton(Button(kDelete));
    ClickButton(Button(kNew));
    EXPECT_EQ(RowTexts(List()), (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 2"),
                                             QStringLiteral("Effect 2")}));
    // Any other tab would do; what counts is that the page goes away and ShowPage creates a new
    // one.
    w.SelectTab(0);
    ShowPage();
    EXPECT_EQ(RowTexts(List()), (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 1"),
                                             QStringLiteral("Effect 2")}));
    // The row called "Effect 1" now stands for the record that was third, since the record with
    // type 101 was deleted.
    EXPECT_EQ(w.Doc().GetEquippedEffect(1).type, 102);
}

// Open and New while the page is on screen refill that same page from the new item: its
// values, its effect rows numbered afresh, and no row selected.
TEST_F(StatsPageInMainWindowTest, OpenAndNewRefillThePageOnScreen)
{
    for (int i = 0; i < 3; ++i)
        w.Doc().AddEquippedEffect();
    ShowPage();
    CFormView* shown = w.CurrentPage();
    // A selection at index 2, beyond the two rows of the file opened next, so a kept index would
    // point at no row.
    ClickRowText(List(), 2);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("two.itm"));
    ItemHeader h = NewHeader();
    h.price = -5;
    h.maxQuantity = 40;
    h.loreToIdentify = 60000;
    h.weight = 3;
    h.replacementItem.SetText("MISC01");
    // Has to agree with the two blank effect records appended to the file below.
    h.equippedEffectCount = 2;
    ByteVec file = HeaderBytes(h);
    // Appends two zeroed effect records behind the header bytes.
    file.resize(file.size() + 2 * kEffectSize, 0);
    WriteFile(in.toStdString(), file);
    ASSERT_TRUE(w.OpenFile(in));
    // Asserted, because the remaining checks are about a refill of the existing page and would
    // mean little on a new one.
    ASSERT_EQ(w.CurrentPage(), shown);
    EXPECT_EQ(Edit(kPrice)->text(), QStringLiteral("-5"));
    EXPECT_EQ(Edit(kMaxQuantity)->text(), QStringLiteral("40"));
    EXPECT_EQ(Edit(kLore)->text(), QStringLiteral("60000"));
    EXPECT_EQ(Edit(kWeight)->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit(kItemFile)->text(), QStringLiteral("MISC01"));
    EXPECT_EQ(RowTexts(List()),
              (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 1")}));
    EXPECT_EQ(SelectedRow(List()), -1);
    // The refill writes into the boxes by program, and this must not count as an edit.
    EXPECT_FALSE(w.Doc().IsModified());

    // Leaves a row selected before New, so that the buttons tried below would have something to
    // act on if the old selection survived.
    ClickRowText(List(), 1);
    ASSERT_TRUE(w.NewDocument());
    ASSERT_EQ(w.CurrentPage(), shown);
    for (int id : {kPrice, kMaxQuantity, kLore, kWeight})
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("0")) << id;
    EXPECT_EQ(Edit(kItemFile)->text(), QString());
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    ModalCatcher catcher;
    ClickButton(Button(kProperties));
    ClickButton(Button(kDelete));
    EXPECT_EQ(catcher.opened, 0);
    EXPECT_FALSE(w.Doc().IsModified());
}

// A save after a run of edits writes exactly the item those edits describe.
TEST_F(StatsPageInMainWindowTest, SaveAfterEditsWritesTheExpectedFile)
{
    ShowPage();
    Retype(Edit(kPrice), QStringLiteral("1234"));
    // Too large for 16 bits, so 4464 is what has to arrive in the file.
    Retype(Edit(kLore), QStringLiteral("70000"));
    Retype(Edit(kItemFile), QStringLiteral("SW1H01"));
    // Two records are added and one is deleted again, so the list and the record count both have
    // to shrink before the save.
    ClickButton(Button(kNew));
    ClickButton(Button(kNew));
    ClickRowText(List(), 0);
    ClickButton(Button(kDelete));
    // Prepared before the button is clicked, because that click does not return while the dialog
    // is open.
    WhenModalOpens([](QWidget* d) {
        Retype(DialogControl<QLineEdit>(d, 1012), QStringLiteral("7"));
        PressDialogButton(d, IDOK);
    });
    ClickButton(Button(kUnknown));
    EXPECT_TRUE(w.Doc().IsModified());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("edited.itm"));
    ASSERT_TRUE(w.SaveAs(path));

    ItemHeader expected = NewHeader();
    expected.price = 1234;
    // 70000 - 65536, the low 16 bits of the typed number.
    expected.loreToIdentify = 4464;
    expected.replacementItem.SetText("SW1H01");
    // Box 1012 is the third of the dialog and edits offset 0x1B, which is 0x19 + 2.
    expected.unknown19[2] = 7;
    expected.equippedEffectCount = 1;
    ByteVec file = BytesOf(expected);
    // The one remaining effect was never edited, so it is written as a record of zeros right after
    // the header.
    file.resize(file.size() + kEffectSize, 0);
    EXPECT_EQ(ReadFile(path.toStdString()), file);
}
} // namespace

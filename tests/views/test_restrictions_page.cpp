// SPDX-License-Identifier: GPL-3.0-or-later
// The "Restrictions" page on real widgets: the inverted usability bits and the seven minimum
// ability scores.
#include "views/CRestrictionsView.h"

#include "PageTestSupport.h"
#include "item/COrvandelDoc.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"
#include "names/RestrictionsTables.h"

#include <gtest/gtest.h>

#include <span>

using namespace pagetest;

namespace {

// The seven score boxes, their spins and the fields they edit, in exchange order.
struct ScoreBox {
    // Id of the text box, also used in failure messages to name the box.
    int edit;
    // Id of the up-down control whose buddy is the box above; the spin test checks that pairing.
    int spin;
    // The field is a 16-bit wrapper read with get() and written with set(), which keeps the sign.
    s16 ItemHeader::*field;
};
// The sequence matters to ExchangeStopsAtTheFirstInvalidBox: 1037 is visited first, 1036 fourth
// and 1035 last. The ids themselves are not in ascending order, so do not sort this table by id.
constexpr ScoreBox kBoxes[] = {
    {1037, 1022, &ItemHeader::minCharisma},     {1019, 1020, &ItemHeader::minConstitution},
    {1017, 1018, &ItemHeader::minDexterity},    {1036, 1012, &ItemHeader::minStrengthBonus},
    {1034, 1014, &ItemHeader::minIntelligence}, {1033, 1009, &ItemHeader::minStrength},
    {1035, 1016, &ItemHeader::minWisdom},
};

// The four lists with their tables.
struct UsabilityListCase {
    int id;
    // A view of the table, which it does not own. The tables have different lengths, and the span
    // lets one loop handle them all.
    std::span<const UsabilityRow> rows;
};
// The four lists edit different bits of one and the same 32-bit word, so a click in one list must
// leave the bits of the other three alone.
const UsabilityListCase kLists[] = {
    {1031, kClassRows},
    {1030, kRaceRows},
    {1032, kAlignmentPrefixRows},
    {1038, kAlignmentSuffixRows},
};

class RestrictionsPage : public ::testing::Test {
protected:
    // Replaces the whole header and then builds a new page over it, which makes the passes of a
    // loop independent of the fields stored by earlier ones. The document's modified flag is not
    // reset here; tests that need it clear do so themselves.
    void Show(const ItemHeader& h)
    {
        harness.Doc().GetHeader() = h;
        ASSERT_NE(harness.CreatePage(), nullptr);
    }
    ItemHeader& Hdr() { return harness.Doc().GetHeader(); }
    // Returns the complete word, so comparisons include the two bits that no row shows.
    std::uint32_t Unusable() { return Hdr().unusableBy.get(); }
    QLineEdit* Edit(int id) { return harness.Control<QLineEdit>(id); }
    ListViewWidget* List(int id) { return harness.Control<ListViewWidget>(id); }
    UpDownButton* Spin(int id) { return harness.Control<UpDownButton>(id); }

    // Members are built in this order, so the recorder already exists when the harness is
    // constructed.
    MessageBoxRecorder messages;
    PageHarness harness{RUNTIME_CLASS(CRestrictionsView)};
};

TEST_F(RestrictionsPage, NewItemIsUsableByAllWithZeroScores)
{
    harness.Doc().OnNewDocument();
    ASSERT_NE(harness.CreatePage(), nullptr);
    for (const UsabilityListCase& l : kLists) {
        QStringList texts;
        for (const UsabilityRow& r : l.rows)
            texts << QString::fromLatin1(r.text);
        EXPECT_EQ(RowTexts(List(l.id)), texts) << l.id;
        // The bits are stored inverted: a word of zero means that every row of every list is
        // checked.
        EXPECT_EQ(Checks(List(l.id)), std::vector<bool>(l.rows.size(), true)) << l.id;
    }
    for (const ScoreBox& b : kBoxes)
        EXPECT_EQ(Edit(b.edit)->text(), QStringLiteral("0")) << b.edit;
    EXPECT_EQ(Unusable(), 0u);
    EXPECT_FALSE(harness.Doc().IsModified());
}

TEST_F(RestrictionsPage, RowIsCheckedExactlyWhenItsBitIsClear)
{
    // The patterns are all bits set, just bits 29 and 31, "Druid" with "Bard", "Elf" with both
    // "Neutral" rows, and everything except bits 29 and 31. The second must leave all rows checked
    // and the last must leave none checked.
    for (std::uint32_t stored : {0xFFFFFFFFu, 0xA0000000u, 0x40000040u, 0x00800028u, 0x5FFFFFFFu}) {
        ItemHeader h = NewHeader();
        h.unusableBy = stored;
        Show(h);
        for (const UsabilityListCase& l : kLists) {
            std::vector<bool> expected;
            // The expectation is derived from each row's mask, so the test follows the table and
            // not a second copy of the bit numbers.
            for (const UsabilityRow& r : l.rows)
                expected.push_back((stored & r.mask) == 0);
            EXPECT_EQ(Checks(List(l.id)), expected) << std::hex << stored << " list " << l.id;
        }
        // Filling the lists sets check states by program; if that were handled like a click, the
        // word could be rewritten here.
        EXPECT_EQ(Unusable(), stored) << "the refresh stores nothing";
    }
}

// Each case toggles one row's check box with the mouse on an item whose bits start as given.
TEST_F(RestrictionsPage, CheckBoxClicksInvertTheirBit)
{
    // Unchecking a row sets its bit and checking it clears the bit. For example, unchecking a row
    // with mask 0x800 turns 0xA0000000 into 0xA0000800, and checking "Human" turns 0xFFFFFFFF into
    // 0xF7FFFFFF. The two "Neutral" rows have separate bits, 0x20 and 0x08.
    const struct {
        std::uint32_t start;
        int list;
        int row;
        std::uint32_t stored;
    } cases[] = {
        {0x00000000, 1031, 0, 0x00000040},  // uncheck "Bard"
        {0x00000040, 1031, 17, 0x40000040}, // uncheck "Druid" too
        {0x40000040, 1031, 0, 0x40000000},  // check "Bard" again
        {0x00000000, 1032, 1, 0x00000020},  // the left "Neutral"
        {0x00000000, 1038, 1, 0x00000008},  // the right "Neutral"
        {0x00000000, 1032, 0, 0x00000001},  // "Chaotic"
        {0x00000000, 1038, 2, 0x00000002},  // "Evil"
        {0x00000000, 1030, 5, 0x10000000},  // "Gnome"
        {0x00000000, 1030, 0, 0x00800000},  // "Elf"
        {0xA0000000, 1031, 5, 0xA0000800},  // bits 29 and 31 kept
        {0xFFFFFFFF, 1030, 4, 0xF7FFFFFF},  // check "Human"
    };
    for (const auto& c : cases) {
        ItemHeader h = NewHeader();
        h.unusableBy = c.start;
        Show(h);
        // The click needs the row inside the viewport, and row 17 of the class list may lie below
        // the visible part.
        List(c.list)->scrollToItem(List(c.list)->topLevelItem(c.row));
        ClickRowCheck(List(c.list), c.row);
        // The whole word is compared, so a click that disturbed another row's bit would fail as
        // well.
        EXPECT_EQ(Unusable(), c.stored)
            << std::hex << c.start << " list " << std::dec << c.list << " row " << c.row;
        EXPECT_TRUE(harness.Doc().IsModified());
    }
}

TEST_F(RestrictionsPage, CheckingEveryRowLeavesOnlyBits29And31)
{
    ItemHeader h = NewHeader();
    // With all bits set no row is checked, so one toggle per row checks them all.
    h.unusableBy = 0xFFFFFFFF;
    Show(h);
    for (const UsabilityListCase& l : kLists) {
        ListViewWidget* list = List(l.id);
        list->setFocus();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // The space key acts on the current item, so each row has to be made current before
            // the key is sent.
            list->setCurrentItem(list->topLevelItem(i));
            QTest::keyClick(list, Qt::Key_Space);
        }
    }
    // 0xA0000000 is bits 31 and 29. That nothing else remains shows that the rows together cover
    // the other 30 bits.
    EXPECT_EQ(Unusable(), 0xA0000000u);
}

TEST_F(RestrictionsPage, ClickOnRowTextOnlySelects)
{
    for (const UsabilityListCase& l : kLists) {
        ItemHeader h = NewHeader();
        // A mixture of set and clear bits, including bit 31 that has no row, so a stray toggle in
        // either direction would change the word.
        h.unusableBy = 0x80000155;
        Show(h);
        // Cleared after the page is shown, so the check below is about the click on the text
        // alone.
        harness.Doc().SetModifiedFlag(false);
        // Hits the label and not the check box; the row becomes selected without its bit being
        // touched.
        ClickRowText(List(l.id), 1);
        EXPECT_EQ(SelectedRow(List(l.id)), 1);
        EXPECT_EQ(Unusable(), 0x80000155u) << l.id;
        EXPECT_FALSE(harness.Doc().IsModified());
    }
}

// A lone "-" is no integer, and the failed exchange selects the box's text, so a user types a
// negative value as its digits first and then the sign in front of them.
TEST_F(RestrictionsPage, ScoresAreSigned16Bit)
{
    // The stored value is given as a 16-bit pattern: 300 is 0x012C, so -300 is 0x10000 - 0x012C =
    // 0xFED4, and -1 is 0xFFFF. The largest accepted value, 32767, is 0x7FFF.
    const struct {
        const char* typed;
        bool negate;
        std::uint16_t stored;
    } cases[] = {
        {"1", true, 0xFFFF},      {"300", true, 0xFED4}, {"18", false, 18},
        {"32767", false, 0x7FFF}, {"12  ", false, 12}, // blanks after the number
    };
    for (const ScoreBox& b : kBoxes) {
        for (const auto& c : cases) {
            // A fresh page for each box and case, so text left by the previous case cannot take
            // part in the exchange.
            Show(NewHeader());
            harness.Doc().SetModifiedFlag(false);
            Retype(Edit(b.edit), QString::fromLatin1(c.typed));
            if (c.negate) {
                // Turns "300" into "-300" by putting the sign in front, so the box holds a valid
                // integer after every key.
                QTest::keyClick(Edit(b.edit), Qt::Key_Home);
                QTest::keyClick(Edit(b.edit), Qt::Key_Minus);
            }
            // Built from a fresh header with one score changed, which makes the comparison cover
            // the other six scores and the usability word too.
            ItemHeader expected = NewHeader();
            (expected.*b.field).set(static_cast<std::int16_t>(c.stored));
            EXPECT_EQ(HeaderBytes(Hdr()), HeaderBytes(expected))
                << b.edit << " '" << c.typed << "'";
            EXPECT_TRUE(harness.Doc().IsModified());
        }
    }
    // The exchange runs on each change of a box, so an empty list means that no intermediate text
    // was rejected either.
    EXPECT_TRUE(messages.texts.isEmpty());

    ItemHeader h = NewHeader();
    h.minWisdom.set(-3);
    // The lowest value of a signed 16-bit field. It must be shown with its sign, not as 32768.
    h.minStrength.set(-32768);
    Show(h);
    EXPECT_EQ(Edit(1035)->text(), QStringLiteral("-3"));
    EXPECT_EQ(Edit(1033)->text(), QStringLiteral("-32768"));
}

TEST_F(RestrictionsPage, LoneMinusSignIsReportedAndSelected)
{
    Show(NewHeader());
    Retype(Edit(1034), QStringLiteral("-"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Please enter an integer.")});
    // The rejected text is left selected, so the next typed character replaces it.
    EXPECT_EQ(Edit(1034)->selectedText(), QStringLiteral("-"));
    // The failed exchange stores nothing and the field keeps its earlier zero.
    EXPECT_EQ(Hdr().minIntelligence.get(), 0);
}

TEST_F(RestrictionsPage, OutOfRangeValueKeepsTheLastValidOne)
{
    Show(NewHeader());
    QLineEdit* edit = Edit(1033);
    edit->selectAll();
    // Typing over the selection stores 4, 40, 400 and 4000 in turn, each of them a valid value.
    QTest::keyClicks(edit, QStringLiteral("4000"));
    EXPECT_EQ(Hdr().minStrength.get(), 4000);
    EXPECT_TRUE(messages.texts.isEmpty());
    // The fifth digit makes 40000, above the limit of 32767. The field keeps 4000, stored by the
    // key before, while the box goes on showing the rejected text.
    QTest::keyClicks(edit, QStringLiteral("0"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Please enter an integer.")});
    EXPECT_EQ(Hdr().minStrength.get(), 4000);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("40000")) << "the bad text is selected";

    // Box 1033 still holds 40000, but 1036 comes earlier in the exchange, so it is reached and
    // rejected for its own text.
    Retype(Edit(1036), QStringLiteral("abc"));
    EXPECT_EQ(Hdr().minStrengthBonus.get(), 0);
}

// With one box holding an invalid value, an edit of a box before it in exchange order is
// stored; an edit of that box or of one after it is not.
TEST_F(RestrictionsPage, ExchangeStopsAtTheFirstInvalidBox)
{
    // The exchange visits 1037, 1019, 1017, 1036, 1034, 1033, 1035. With 1036 invalid, edits of
    // 1037 and 1017 are stored while those of 1034 and 1035 are not. With 1035 invalid the six
    // boxes before it still work; with 1037 invalid none of the others does.
    const struct {
        int invalid;
        int edited;
        bool stored;
    } cases[] = {
        {1036, 1037, true},  {1036, 1017, true}, {1036, 1034, false},
        {1036, 1035, false}, {1035, 1033, true}, {1037, 1019, false},
    };
    for (const auto& c : cases) {
        ItemHeader h = NewHeader();
        // Every score starts at 3, so that a 5 typed at the end gives 35 and any other change is
        // easy to tell apart.
        for (const ScoreBox& b : kBoxes)
            (h.*b.field).set(3);
        Show(h);
        messages.texts.clear();
        Retype(Edit(c.invalid), QStringLiteral("x"));
        // One typed character gives one failed exchange. The exact count is asserted because the
        // next count builds on it.
        ASSERT_EQ(messages.texts.size(), 1);

        QLineEdit* edited = Edit(c.edited);
        QTest::keyClick(edited, Qt::Key_End);
        // A single key, hence a single exchange: "3" becomes "35" with no intermediate text.
        QTest::keyClick(edited, Qt::Key_5);
        // The second message appears even when the edit is stored, because the exchange still
        // arrives at the invalid box afterwards.
        EXPECT_EQ(messages.texts.size(), 2);
        for (const ScoreBox& b : kBoxes) {
            // Just the edited box may change, and only if it lies before the invalid one. The
            // field of the invalid box also keeps its 3.
            std::int16_t expected = (b.edit == c.edited && c.stored) ? 35 : 3;
            EXPECT_EQ((Hdr().*b.field).get(), expected)
                << "invalid " << c.invalid << " edited " << c.edited << " field of " << b.edit;
        }
    }
}

TEST_F(RestrictionsPage, SpinsStepAndWrapBetweenZeroAnd32676)
{
    // The four cases mix both ways of stepping with both ends of the range: down from 0 gives
    // 32676, and up from 32676 gives 0.
    const struct {
        std::int16_t start;
        bool up;
        bool byKey;
        std::int16_t stored;
    } cases[] = {
        {5, true, false, 6},
        {5, false, true, 4},
        {0, false, false, 32676},
        {32676, true, true, 0},
    };
    for (const ScoreBox& b : kBoxes) {
        for (const auto& c : cases) {
            ItemHeader h = NewHeader();
            (h.*b.field).set(c.start);
            Show(h);
            EXPECT_EQ(Spin(b.spin)->upper(), 32676);
            // The buddy link is what ties the spin to its box, so a wrong pairing in the page
            // shows up here before the stepping is tried.
            EXPECT_EQ(Spin(b.spin)->buddy(), Edit(b.edit));
            // Arrow keys are sent to the text box and clicks to the spin itself. Both have to end
            // in the same stored field.
            if (c.byKey)
                QTest::keyClick(Edit(b.edit), c.up ? Qt::Key_Up : Qt::Key_Down);
            else
                ClickArrow(Spin(b.spin), c.up);
            EXPECT_EQ((Hdr().*b.field).get(), c.stored) << b.edit << " from " << c.start;
        }
    }
}

TEST_F(RestrictionsPage, UnshownBitsAndScoresSurviveEditsAndSave)
{
    QTemporaryDir dir;
    const std::string in = dir.filePath(QStringLiteral("in.itm")).toStdString();
    const std::string out = dir.filePath(QStringLiteral("out.itm")).toStdString();
    ItemHeader h = NewHeader();
    // Bits 31 and 29, which no list shows, plus bit 0, the one for "Chaotic".
    h.unusableBy = 0xA0000001;
    // These negative scores are not edited, but they are in the boxes when another box is, so they
    // have to come through that exchange unchanged.
    h.minStrength.set(-5);
    h.minCharisma.set(-32768);
    WriteFile(in, HeaderBytes(h));
    ASSERT_TRUE(harness.Doc().OnOpenDocument(in));
    ASSERT_NE(harness.CreatePage(), nullptr);

    ClickRowCheck(List(1032), 0); // check "Chaotic" again
    Retype(Edit(1035), QStringLiteral("9"));
    ASSERT_TRUE(harness.Doc().OnSaveDocument(out));
    ItemHeader expected = h;
    // Checking "Chaotic" cleared bit 0, and the two unshown bits are still set.
    expected.unusableBy = 0xA0000000;
    expected.minWisdom.set(9);
    EXPECT_EQ(ReadFile(out), HeaderBytes(expected));
}

// A page whose document is not an item document fills nothing and stores nothing.
TEST(RestrictionsPageOtherDocument, DoesNothing)
{
    MessageBoxRecorder messages;
    // Has no item header, so the page has nothing to show and nowhere to store an edit.
    struct OtherDoc : CDocument {};
    OtherDoc doc;
    QWidget host;
    struct HostWnd : CWnd {
    } parent;
    parent.Attach(&host);
    host.show();
    auto* page = dynamic_cast<CFormView*>(RUNTIME_CLASS(CRestrictionsView)->CreateObject());
    CCreateContext context;
    // Has to be filled in before Create, which hands the context to the page.
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, QRect(0, 0, 600, 600),
                             &parent, 0, &context));
    page->OnInitialUpdate();
    // The list controls exist because the dialog template creates them; what must be missing are
    // the rows that a fill would add.
    for (int id : {1030, 1031, 1032, 1038})
        EXPECT_EQ(
            qobject_cast<ListViewWidget*>(page->GetDlgItem(id)->GetSafeHwnd())->topLevelItemCount(),
            0)
            << id;
    // The text is a valid score, so the unmodified document is due to its type and not to a
    // rejected value.
    Retype(qobject_cast<QLineEdit*>(page->GetDlgItem(1033)->GetSafeHwnd()), QStringLiteral("5"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(messages.texts.isEmpty());
    // Ends the page before the local host window goes out of scope.
    page->DestroyWindow();
}

TEST_F(RestrictionsPage, Screenshot)
{
    ItemHeader h = NewHeader();
    // Unchecks a few rows so the picture shows both states; bit 3 among them is the right
    // "Neutral".
    h.unusableBy = 0x00440208;
    h.minStrength = 12;
    h.minStrengthBonus = 50;
    h.minDexterity = 9;
    h.minCharisma.set(-1);
    Show(h);
    SaveScreenshot(harness.Page()->GetFormWidget(), QStringLiteral("page-restrictions.png"));
}

TEST(RestrictionsPageInMainWindow, ShowsNewItemOnItsTab)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    app.SelectTab(2);
    ASSERT_NE(dynamic_cast<CRestrictionsView*>(app.CurrentPage()), nullptr);
    // Repeats the new-item check through the main window, where the page is created by selecting
    // its tab.
    for (const UsabilityListCase& l : kLists)
        EXPECT_EQ(Checks(app.Control<ListViewWidget>(l.id)),
                  std::vector<bool>(l.rows.size(), true));
    for (const ScoreBox& b : kBoxes)
        EXPECT_EQ(app.Control<QLineEdit>(b.edit)->text(), QStringLiteral("0"));
}

// Open and New while the page is shown refresh it in place; the rebuild of the four lists
// stores nothing.
TEST(RestrictionsPageInMainWindow, OpenAndNewRefreshThePageInPlace)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    app.SelectTab(2);
    // Kept to prove later that opening a file refills this same page object and does not create
    // another.
    CFormView* page = app.CurrentPage();
    ASSERT_NE(dynamic_cast<CRestrictionsView*>(page), nullptr);

    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.itm"));
    ItemHeader h = NewHeader();
    // Bits 31, 30, 29, 6 and 0. Of these, 30 is "Druid", 6 is "Bard" and 0 is "Chaotic"; the other
    // two have no row.
    h.unusableBy = 0xE0000041;
    h.minDexterity.set(-2);
    WriteFile(in.toStdString(), HeaderBytes(h));
    ASSERT_TRUE(app.OpenFile(in));
    // Runs queued events before the checks, so a change notification delivered late by the rebuilt
    // lists would still be noticed below.
    QApplication::processEvents();
    EXPECT_EQ(app.CurrentTab(), 2);
    EXPECT_EQ(app.CurrentPage(), page);
    // Starts with every class allowed and then clears the two rows whose bits are set in the file.
    std::vector<bool> classes(kClassRows.size(), true);
    classes[0] = false;  // "Bard"
    classes[17] = false; // "Druid"
    EXPECT_EQ(Checks(app.Control<ListViewWidget>(1031)), classes);
    EXPECT_EQ(Checks(app.Control<ListViewWidget>(1032)), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(app.Control<QLineEdit>(1017)->text(), QStringLiteral("-2"));
    // Rebuilding the lists changes check states, and none of that may find its way back into the
    // header or set the modified flag.
    EXPECT_EQ(HeaderBytes(app.Doc().GetHeader()), HeaderBytes(h));
    EXPECT_FALSE(app.Doc().IsModified());

    ASSERT_TRUE(app.NewDocument());
    QApplication::processEvents();
    EXPECT_EQ(app.CurrentTab(), 2);
    EXPECT_EQ(Checks(app.Control<ListViewWidget>(1031)),
              std::vector<bool>(kClassRows.size(), true));
    EXPECT_EQ(app.Control<QLineEdit>(1017)->text(), QStringLiteral("0"));
    // The word of the opened file must be gone completely, including bits 29 and 31, which the
    // lists could not have shown as stale.
    EXPECT_EQ(app.Doc().GetHeader().unusableBy.get(), 0u);
    EXPECT_FALSE(app.Doc().IsModified());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(RestrictionsPageInMainWindow, Bits29And31SurviveEditsAndSaveAs)
{
    MessageBoxRecorder messages;
    MainWindowHarness app;
    ASSERT_TRUE(app.Started());
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.itm"));
    const QString out = dir.filePath(QStringLiteral("out.itm"));
    ItemHeader h = NewHeader();
    // Just the two bits without a row, so all rows start checked although the word is not zero.
    h.unusableBy = 0xA0000000;
    h.minConstitution.set(-7);
    WriteFile(in.toStdString(), HeaderBytes(h));
    ASSERT_TRUE(app.OpenFile(in));
    app.SelectTab(2);
    ASSERT_NE(dynamic_cast<CRestrictionsView*>(app.CurrentPage()), nullptr);
    EXPECT_EQ(app.Control<QLineEdit>(1019)->text(), QStringLiteral("-7"));

    ClickRowCheck(app.Control<ListViewWidget>(1038), 1); // the right "Neutral"
    // The edit runs the score exchange, which also has to carry the -7 in the constitution box
    // through unchanged.
    Retype(app.Control<QLineEdit>(1036), QStringLiteral("75"));
    ASSERT_TRUE(app.SaveAs(out));
    ItemHeader expected = h;
    // Unchecking the right "Neutral" adds bit 3 to the two bits already there.
    expected.unusableBy = 0xA0000008;
    expected.minStrengthBonus.set(75);
    EXPECT_EQ(ReadFile(out.toStdString()), HeaderBytes(expected));
}

} // namespace

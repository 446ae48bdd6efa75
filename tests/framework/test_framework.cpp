// SPDX-License-Identifier: GPL-3.0-or-later
// The framework layer on real widgets: data exchange, notifications, controls and dialogs.
#include "TestForms.h"

#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CSpinButtonCtrl.h"
#include "framework/DialogUnits.h"
#include "framework/widgets/CheckBoxWidget.h"
#include "framework/widgets/ComboBoxWidget.h"
#include "framework/widgets/EditBox.h"
#include "framework/widgets/ListViewWidget.h"
#include "framework/widgets/UpDownButton.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"
#include "support/PageHarness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the framework's forms, controls and dialogs through real widgets with simulated mouse and
// key input, then checks members, logged notifications and message boxes. The fixture builds a new
// CTestForm through PageHarness for each of its tests. UpdateData(false) pushes members out to the
// controls and UpdateData(true) reads them back, while the form's handlers append to form->log.
// Tests therefore clear the log just before the step they measure. The integer parser and the
// modal dialog need no form, so their tests stand outside the fixture.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest makes a new fixture object for each test, so only a static flag can keep the
        // registration to one run.
        static bool registered = false;
        if (!registered) {
            RegisterTestTemplates();
            registered = true;
        }
        harness = std::make_unique<PageHarness>(RUNTIME_CLASS(CTestForm));
        form = dynamic_cast<CTestForm*>(harness->CreatePage());
        ASSERT_NE(form, nullptr);
        QWidget* top = form->GetSafeHwnd()->window();
        QApplication::setActiveWindow(top);
        top->activateWindow();
        // Focus checks and typed keys depend on an active window. A failed ASSERT here makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        form->log.clear();
    }

    template <typename W>
    W* ctl(int id)
    {
        return harness->Control<W>(id);
    }

    void fillRows(CListCtrl& list, int n, bool checks)
    {
        // The bit is or-ed into the current style so that extended styles already set survive.
        if (checks)
            list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
        list.InsertColumn(0, CString("Rows"));
        for (int i = 0; i < n; ++i) {
            CString text;
            text.Format("Row %d", i);
            list.InsertItem(i, text);
        }
        // Row rectangles, and so the click points the tests derive from them, depend on this
        // width.
        list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    }

    // visualItemRect answers in viewport coordinates, so clicks at this point must go to
    // list->viewport(), not to the list itself.
    QPoint rowCenter(ListViewWidget* list, int row)
    {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }

    // The place of the box depends on the widget style, so the style is asked for it instead of
    // assuming an offset.
    QPoint checkBoxCenter(ListViewWidget* list, int row)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(list);
        opt.rect = list->visualItemRect(list->topLevelItem(row));
        // Without this feature flag the style lays the item out with no check box and gives no
        // usable rectangle.
        opt.features = QStyleOptionViewItem::HasCheckIndicator;
        QRect r = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
        return r.center();
    }

    std::unique_ptr<PageHarness> harness;
    // Points at the page the harness made last; after DestroyPage it must be taken again from
    // CreatePage.
    CTestForm* form = nullptr;
};

TEST_F(FrameworkTest, BuildingTheFormRaisesNoNotificationAndFollowsTemplateOrder)
{
    // A fresh form logged nothing while it was built and exchanged (log cleared after; rebuild).
    harness->DestroyPage();
    form = dynamic_cast<CTestForm*>(harness->CreatePage());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->log.isEmpty()) << form->log.join(u',').toStdString();

    // Children in template order (group boxes too: they draw only lines and their title, so
    // they need not sit beneath the controls they frame), named by id; tab order follows.
    QWidget* container = form->GetFormWidget();
    QStringList names;
    // children() lists objects in creation order as long as no widget is raised or lowered. The
    // cast drops children that are not widgets.
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            names << w->objectName();
    const QStringList expected = {
        QStringLiteral("-1"),  QStringLiteral("-1"),  QStringLiteral("100"), QStringLiteral("101"),
        QStringLiteral("-1"),  QStringLiteral("102"), QStringLiteral("-1"),  QStringLiteral("103"),
        QStringLiteral("-1"),  QStringLiteral("104"), QStringLiteral("105"), QStringLiteral("106"),
        QStringLiteral("107"), QStringLiteral("108"), QStringLiteral("109")};
    EXPECT_EQ(names, expected);
    QWidget* next = ctl<QWidget>(100)->nextInFocusChain();
    // Skips widgets that Tab does not stop at, such as the label between 100 and 102. The focus
    // chain is a ring, so the walk cannot run off its end.
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next->objectName(), QStringLiteral("102"));
}

TEST_F(FrameworkTest, ExchangeStopsAtTheFirstInvalidControlAndReportsIt)
{
    // Collects the message texts for as long as it lives, so it has to exist before the exchange
    // that fails.
    MessageBoxRecorder boxes;
    form->m_nNumber = 1;
    form->m_nShort = 2;
    form->m_strName = CString("old");
    form->UpdateData(false);
    EXPECT_TRUE(form->log.isEmpty()) << "exchange to controls raised notifications";

    // setText bypasses the keyboard filter, which lets a space and a tab into a digits-only edit.
    // Parsing drops them and yields 42.
    ctl<QLineEdit>(100)->setText(QStringLiteral(" 42\t"));
    ctl<QLineEdit>(102)->setText(QStringLiteral("4x"));
    ctl<QLineEdit>(103)->setText(QStringLiteral("new"));
    // Discards whatever the three setText calls logged, so the last check sees only entries from
    // the exchange itself.
    form->log.clear();

    // DoDataExchange visits 100, then 102, then 103. "4x" stops it at 102, so 42 is already stored
    // while m_nShort and m_strName keep 2 and "old".
    EXPECT_FALSE(form->UpdateData(true));
    EXPECT_EQ(form->m_nNumber, 42);               // before the failure: taken
    EXPECT_EQ(form->m_nShort, 2);                 // the failing control: kept
    EXPECT_EQ(form->m_strName.GetBytes(), "old"); // after the failure: kept
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Please enter an integer."));
    // The user is taken to the faulty control with its text selected, ready to be typed over.
    EXPECT_TRUE(ctl<QLineEdit>(102)->hasFocus());
    EXPECT_EQ(ctl<QLineEdit>(102)->selectedText(), QStringLiteral("4x"));
    EXPECT_TRUE(form->log.isEmpty()) << "notifications leaked out of the exchange";
}

// value counts only when ok is true; refused texts carry 0 as a filler.
struct ParseCase {
    const char* text;
    bool ok;
    long long value;
};

TEST(ExchangeParsing, SignedIntegersFollowTheFrameworkRules)
{
    // Blanks around the number and a leading sign are accepted; inner blanks, trailing letters, a
    // lone sign and a hex prefix are not. Twenty nines are too large for long long, yet they parse
    // and come back capped at 2^62, so being too large is left for the caller's own range to deal
    // with.
    const ParseCase cases[] = {
        {"12", true, 12},   {" \t-7 ", true, -7},
        {"+5", true, 5},    {"", false, 0},
        {"  ", false, 0},   {"1 2", false, 0},
        {"12a", false, 0},  {"-", false, 0},
        {"0x10", false, 0}, {"99999999999999999999", true, 1LL << 62},
    };
    for (const ParseCase& c : cases) {
        std::optional<long long> v = AfxParseInteger(QString::fromLatin1(c.text));
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // EXPECT_EQ does not end the test, so v is tested again before it is dereferenced.
        if (c.ok && v) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
    EXPECT_FALSE(AfxParseUnsigned(QStringLiteral("-1")).has_value());
    // The fallback 0 differs from 255, so a refused text fails the comparison instead of passing
    // unnoticed.
    EXPECT_EQ(AfxParseUnsigned(QStringLiteral(" 255 ")).value_or(0), 255u);
}

// message is null for accepted texts and is read only when ok is false.
struct RangeCase {
    int control;
    const char* text;
    bool ok;
    long long value;
    const char* message;
};

TEST_F(FrameworkTest, EachMemberTypeHasItsRangeAndMessage)
{
    // The three member types treat overflow differently. An int is capped without a message, so
    // 2147483648 becomes 2147483647. A short refuses 32768 with the same text as for a non-number.
    // The byte names its bounds, 0 and 255, even when the edit is empty.
    const RangeCase cases[] = {
        {100, "2147483648", true, 2147483647, nullptr},
        {100, "4294967295", true, 2147483647, nullptr},
        {102, "32767", true, 32767, nullptr},
        {102, "-32768", true, -32768, nullptr},
        {102, "32768", false, 0, "Please enter an integer."},
        {102, "-32769", false, 0, "Please enter an integer."},
        {109, "255", true, 255, nullptr},
        {109, "256", false, 0, "Please enter an integer between 0 and 255."},
        {109, "", false, 0, "Please enter an integer between 0 and 255."},
    };
    for (const RangeCase& c : cases) {
        // A new recorder per case keeps the count of one message from including earlier cases.
        MessageBoxRecorder boxes;
        form->m_nNumber = 0;
        form->m_nShort = 0;
        form->m_byte = 0;
        // Rewrites every edit from zeroed members. Otherwise "-32769" left in 102 would stop the
        // next exchange before it reached 109, and the "255" case would fail for the wrong reason.
        form->UpdateData(false);
        ctl<QLineEdit>(c.control)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(form->UpdateData(true), c.ok) << c.text;
        if (c.ok) {
            long long got = c.control == 100   ? form->m_nNumber
                            : c.control == 102 ? form->m_nShort
                                               : form->m_byte;
            EXPECT_EQ(got, c.value) << c.text;
            EXPECT_TRUE(boxes.texts.isEmpty());
        } else {
            ASSERT_EQ(boxes.texts.size(), 1) << c.text;
            EXPECT_EQ(boxes.texts[0], QString::fromLatin1(c.message));
        }
    }
}

TEST_F(FrameworkTest, TextLimitCapsTypingAndIsReportedForLongerText)
{
    auto* name = ctl<QLineEdit>(103);
    name->setFocus();
    name->clear();
    // Ten letters are typed and the last two are refused, since the exchange that ran while the
    // form was built gave the edit its limit of 8.
    QTest::keyClicks(name, QStringLiteral("abcdefghij"));
    EXPECT_EQ(name->text(), QStringLiteral("abcdefgh"));

    MessageBoxRecorder boxes;
    // setText would cut the text at the widget's limit, so the limit is raised first. The nine
    // characters then reach the exchange, which has to refuse them itself.
    name->setMaxLength(32767);
    name->setText(QStringLiteral("abcdefghi"));
    EXPECT_FALSE(form->UpdateData(true));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Please enter no more than 8 characters."));
}

TEST_F(FrameworkTest, DigitsOnlyEditRefusesTypedNonDigitsButShowsStoredNegatives)
{
    auto* number = ctl<QLineEdit>(100);
    number->setFocus();
    number->clear();
    // The letter, the minus and the space are refused one by one, which leaves "123".
    QTest::keyClicks(number, QStringLiteral("1a-2 3"));
    EXPECT_EQ(number->text(), QStringLiteral("123"));
    // The digits-only rule applies to typing, not to the exchange, so a negative member is still
    // shown in full.
    form->m_nNumber = -2;
    form->UpdateData(false);
    EXPECT_EQ(number->text(), QStringLiteral("-2"));
    // A character with no single byte is refused anywhere.
    auto* name = ctl<QLineEdit>(103);
    name->setFocus();
    name->clear();
    for (const QString& ch : {QStringLiteral("a"), QStringLiteral("\u20ac"), QStringLiteral("b"),
                              QStringLiteral("\u00e9")}) {
        // Events are built by hand because the character travels as the event's text; the key code
        // stays unknown. Of the four, only the euro sign is dropped, while U+00E9 is kept.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(name, &press);
    }
    EXPECT_EQ(name->text(), QStringLiteral("ab\u00e9"));
}

TEST_F(FrameworkTest, EditChangesOutsideAnExchangeReachTheHandler)
{
    auto* number = ctl<QLineEdit>(100);
    number->setFocus();
    QTest::keyClick(number, Qt::Key_5);
    // Comparing the whole log, not just searching it, also proves that one key gives exactly one
    // notification.
    EXPECT_EQ(form->log, QStringList{QStringLiteral("EN_CHANGE 100")});
}

struct StepCase {
    const char* start;
    int delta;
    const char* expected;
};

TEST_F(FrameworkTest, UpDownStepsWrapsAndLandsOnTheNearestBoundFromOutside)
{
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(form->GetDlgItem(101));
    ASSERT_NE(spin, nullptr);
    // The upper bound returns in the step cases below, so the two must change together.
    spin->SetRange32(0, 32676);
    auto* up = ctl<UpDownButton>(101);
    auto* buddy = ctl<QLineEdit>(100);
    ASSERT_EQ(up->buddy(), buddy);
    // It sits on the buddy's right edge.
    EXPECT_EQ(up->geometry().right(), buddy->geometry().right() + up->width());

    // Inside the range a step adds delta, and at a bound it wraps: 32676 + 1 gives 0. From
    // outside, the direction does not matter and the nearest bound is taken, so 40000 gives 32676
    // both ways. Text without a number lands on 0; it is not read as 0 and then stepped, which
    // would turn "abc" into 1.
    const StepCase cases[] = {
        {"5", +1, "6"},     {"5", -1, "4"},         {"32676", +1, "0"},
        {"0", -1, "32676"}, {"40000", +1, "32676"}, {"40000", -1, "32676"},
        {"-3", +1, "0"},    {"abc", +1, "0"},       {"", -1, "0"},
    };
    for (const StepCase& c : cases) {
        buddy->setText(QString::fromLatin1(c.start));
        // Cleared after setText, so that the single entry expected below belongs to the step.
        form->log.clear();
        up->step(c.delta);
        EXPECT_EQ(buddy->text(), QString::fromLatin1(c.expected)) << c.start << " " << c.delta;
        EXPECT_EQ(form->log, QStringList{QStringLiteral("EN_CHANGE 100")});
    }

    // Arrow keys in the buddy and clicks on the arrows step it too.
    buddy->setText(QStringLiteral("10"));
    buddy->setFocus();
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), QStringLiteral("11"));
    QTest::keyClick(buddy, Qt::Key_Down);
    QTest::keyClick(buddy, Qt::Key_Down);
    EXPECT_EQ(buddy->text(), QStringLiteral("9"));
    // Finds the child widget at a height within the up-down: a quarter down lies in the upper
    // arrow, three quarters down in the lower one.
    auto arrow = [up](int y) { return up->childAt(QPoint(up->width() / 2, y)); };
    QTest::mouseClick(arrow(up->height() / 4), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("10"));
    QTest::mouseClick(arrow(up->height() * 3 / 4), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("9"));
    // Typed values beyond the range stay as typed.
    buddy->setText(QStringLiteral("99999"));
    // The spin range binds stepping only; the exchange does not check it, so 99999 reaches the
    // member.
    EXPECT_TRUE(form->UpdateData(true));
    EXPECT_EQ(form->m_nNumber, 99999);
}

TEST_F(FrameworkTest, MouseClickNotifiesAfterSelectionAndKeyboardDoesNot)
{
    fillRows(form->m_listRows, 5, false);
    auto* list = ctl<ListViewWidget>(105);
    form->log.clear();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 2));
    // The handler stored this while NM_CLICK was being handled, so 2 shows that the new selection
    // was already in place by then.
    EXPECT_EQ(form->selectedAtClick, 2);
    // Both entries must be present before their order is compared, because indexOf returns -1 for
    // a missing one and would make "earlier" true.
    EXPECT_TRUE(form->log.contains(QStringLiteral("NM_CLICK 105")));
    EXPECT_TRUE(form->log.contains(QStringLiteral("LVN_ITEMCHANGED 105")));
    // The selection changes before the click is reported.
    EXPECT_LT(form->log.indexOf(QStringLiteral("LVN_ITEMCHANGED 105")),
              form->log.indexOf(QStringLiteral("NM_CLICK 105")));

    form->log.clear();
    // Moves the selection from the clicked row 2 to row 3 without a mouse click.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(form->m_listRows.GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_FALSE(form->log.contains(QStringLiteral("NM_CLICK 105")));

    // A click on empty space leaves no row selected and is still reported.
    form->log.clear();
    // The point has to lie below the last row; with many more rows it would hit one of them.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(5, list->viewport()->height() - 3));
    EXPECT_EQ(form->selectedAtClick, -1);
    EXPECT_TRUE(form->log.contains(QStringLiteral("NM_CLICK 105")));

    form->log.clear();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 1));
    EXPECT_TRUE(form->log.contains(QStringLiteral("NM_DBLCLK 105")));
}

TEST_F(FrameworkTest, CheckBoxesToggleByMouseOnTheBoxAndBySpaceNotByTheText)
{
    fillRows(form->m_listChecks, 3, true);
    auto* list = ctl<ListViewWidget>(104);
    form->log.clear();

    QPoint box = checkBoxCenter(list, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(form->m_listChecks.GetCheck(1));
    EXPECT_TRUE(form->log.contains(QStringLiteral("LVN_ITEMCHANGED 104")));

    // A click on the row's text selects it and leaves its check alone.
    QRect row = list->visualItemRect(list->topLevelItem(2));
    // Halfway along the row is well to the right of the check box, so the click lands on the text.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() + row.width() / 2, row.center().y()));
    EXPECT_FALSE(form->m_listChecks.GetCheck(2));
    EXPECT_EQ(form->m_listChecks.GetNextItem(-1, LVNI_SELECTED), 2);

    // Space acts on the current row, which the click just before made row 2.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(form->m_listChecks.GetCheck(2));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(form->m_listChecks.GetCheck(2));

    // Checks set by code are reported too (pages guard their own refresh against it).
    form->log.clear();
    form->m_listChecks.SetCheck(0, true);
    EXPECT_TRUE(form->log.contains(QStringLiteral("LVN_ITEMCHANGED 104")));
}

TEST_F(FrameworkTest, ComboNotifiesOnAcceptedChoiceOnly)
{
    auto* combo = ctl<ComboBoxWidget>(106);
    // The same control is seen from two sides: the widget receives the input, and the framework
    // handle answers with list indexes.
    auto* handle = dynamic_cast<CComboBox*>(form->GetDlgItem(106));
    ASSERT_EQ(handle->GetCount(), 4);
    EXPECT_EQ(handle->GetCurSel(), -1);

    // Selection from code: no notification; an index with no item leaves no selection.
    EXPECT_EQ(handle->SetCurSel(2), 2);
    // The failed call also drops the earlier choice of 2, hence the -1 read next.
    EXPECT_EQ(handle->SetCurSel(99), CB_ERR);
    EXPECT_EQ(handle->GetCurSel(), -1);
    EXPECT_TRUE(form->log.isEmpty());

    // Arrow key on the closed box accepts at once.
    handle->SetCurSel(0);
    combo->setFocus();
    // Moves from item 0 to item 1 and logs one entry, although the list never opened.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(handle->GetCurSel(), 1);
    EXPECT_EQ(form->log, QStringList{QStringLiteral("CBN_SELENDOK 106")});

    // Browsing the open list does not; Enter there does.
    form->log.clear();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // The popup may take a few event-loop turns to show, and the keys below are meant for its
    // visible list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
    // Only the highlight moves, from item 1 to item 2. Return then accepts it, which gives the
    // single notification and the index 2.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE(form->log.isEmpty());
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(form->log, QStringList{QStringLiteral("CBN_SELENDOK 106")});
    EXPECT_EQ(handle->GetCurSel(), 2);
    form->UpdateData(true);
    EXPECT_EQ(form->m_nCombo, 2);
}

TEST_F(FrameworkTest, CheckBoxShowsIndeterminateButClicksOnlyTickOrClear)
{
    auto* box = ctl<CheckBoxWidget>(107);
    form->m_nCheck = 2;
    form->UpdateData(false);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // The first click on the indeterminate box ticks it, and later clicks alternate. The state 2
    // can be set from the member but is not reached by clicking.
    const int expected[] = {1, 0, 1, 0};
    for (int e : expected) {
        QTest::mouseClick(box, Qt::LeftButton);
        form->UpdateData(true);
        EXPECT_EQ(form->m_nCheck, e);
    }
    // Four clicks give four entries, so the exchanges in between added none.
    EXPECT_EQ(form->log.count(QStringLiteral("BN_CLICKED 107")), 4);
    form->m_nCheck = 7; // a value the box cannot show reads as cleared
    form->UpdateData(false);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(FrameworkTest, ControlsAreAnnouncedByTheLabelASightedUserReads)
{
    // The label's text without its closing colon.
    EXPECT_EQ(ctl<QWidget>(100)->accessibleName(), QStringLiteral("Number"));
    EXPECT_EQ(ctl<QWidget>(104)->accessibleName(), QStringLiteral("Checks")); // label above
    // A button is announced by its own caption.
    EXPECT_EQ(ctl<QWidget>(108)->accessibleName(), QStringLiteral("Push"));
    // No label in the template belongs to this edit, so its name stays empty instead of borrowing
    // a neighbour's.
    EXPECT_EQ(ctl<QWidget>(109)->accessibleName(), QString());
}

TEST_F(FrameworkTest, FormKeepsTemplateProportionsAndRendersToPng)
{
    QWidget* page = form->GetFormWidget();
    // Dialog units depend on the font, so the expected sizes are computed from the page's own font
    // and hold on any machine.
    DialogUnits du(page->font());
    EXPECT_EQ(page->size(), du.mapSize(335, 248));
    // A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY. With a base
    // of 6 by 13, the page is 502.5 by 403 pixels, a ratio of about 1.247. The tolerance absorbs
    // rounding to whole pixels.
    EXPECT_NEAR(double(page->width()) / page->height(),
                (335.0 * du.baseX() / 4) / (248.0 * du.baseY() / 8), 0.02);
    EXPECT_EQ(ctl<QWidget>(100)->geometry().topLeft(), du.map(54, 17, 0, 0).topLeft());
    QImage image = page->grab().toImage();
    // grab() works in device pixels, so on a scaled display the image is larger than the widget's
    // logical size.
    EXPECT_EQ(image.size(), page->size() * page->devicePixelRatioF());
    // The path is relative, so the picture lands under the directory the test is run from.
    QDir().mkpath(QStringLiteral("screenshots"));
    EXPECT_TRUE(image.save(QStringLiteral("screenshots/test-form.png")));
}

TEST(DialogTest, EscapeCloseBoxAndCancelGiveCancelAndOkValidates)
{
    // No fixture runs here, so the test registers the templates itself and also works when run
    // alone.
    static bool registered = false;
    if (!registered) {
        RegisterTestTemplates();
        registered = true;
    }
    // Escape.
    {
        CTestDialog dlg;
        // Must be set up before DoModal, which does not return until the dialog closes; the
        // callback does the user's part meanwhile.
        WhenModalOpens([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.initCalls, 1);
    }
    // The close box.
    {
        CTestDialog dlg;
        WhenModalOpens([](QWidget* d) { d->close(); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // OK with an invalid number keeps the dialog open with the message; then a valid one.
    {
        MessageBoxRecorder boxes;
        CTestDialog dlg;
        dlg.m_nValue = 5;
        bool stayedOpen = false;
        // Captures by reference are sound because DoModal runs the callback while this block's
        // locals are still alive.
        WhenModalOpens([&](QWidget* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("1000"));
            // Widgets are named by control id, and IDOK is 1.
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("1"));
            EXPECT_EQ(d->focusWidget(), edit); // the first tab stop
            QApplication::setActiveWindow(d);
            edit->selectAll();
            // This edit lacks the digits-only style, so a letter can be typed and the refusal
            // comes from the exchange on OK.
            QTest::keyClicks(edit, QStringLiteral("x"));
            QTest::mouseClick(ok, Qt::LeftButton);
            // Read right after the refused OK; later the dialog is closed either way.
            stayedOpen = d->isVisible();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("77"));
            QTest::keyClick(edit, Qt::Key_Return); // Enter presses the default button
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(stayedOpen);
        // Exactly one message: "x" was refused, and 77 went through without another.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please enter an integer.")});
        EXPECT_EQ(dlg.m_nValue, 77);
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The editor from the keyboard alone, with real key events: Enter on a form's buttons, the keys
// that change pages, Ctrl+P from inside a page, number boxes that show their first digits, and
// a main window that keeps its tabs in sight however small it is made.
#include "support/MainWindowHarness.h"
#include "support/ModalDriver.h"

#include "framework/AfxPrintDialog.h"
#include "framework/widgets/UpDownButton.h"
#include "item/ItemRecords.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int kGeneralTab = 0;
constexpr int kStatsTab = 3;
constexpr int kAbilitiesTab = 4;

// Stats page controls.
constexpr int kStatsEffectList = 1028;
constexpr int kStatsNew = 1017;
constexpr int kStatsProperties = 1019;
// General page.
constexpr int kIdentifiedName = 1010;
constexpr int kAttributeList = 1005;
constexpr int kIdentifiedDescriptionText = 1008;
// Abilities page.
constexpr int kDamageDiceCount = 1045;
constexpr int kDamageDiceCountSpin = 1025;

// Gives w the keyboard focus as a Tab or a click would, and waits until it has it.
void Focus(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    w->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }));
}

// A key as the keyboard sends it, to the widget that has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, mods);
}

} // namespace

// On the platform a focused push button is the default one: Enter and keypad Enter press it,
// on a page as in a dialog.
TEST(Keyboard, EnterAndKeypadEnterPressTheFocusedButtonOfAPage)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        MainWindowHarness h;
        ASSERT_TRUE(h.Started());
        h.SelectTab(kStatsTab);
        Focus(h.Control(kStatsNew));
        Press(k.key, k.mods);
        EXPECT_EQ(h.Doc().GetEquippedEffectCount(), 1) << "New pressed";

        // Tab on from "New" to "Properties" (the list's row is selected by New), then Enter.
        Focus(h.Control(kStatsProperties));
        bool opened = false;
        WhenModalOpens([&](QWidget* d) {
            opened = true;
            QTest::keyClick(d, Qt::Key_Escape);
        });
        Press(k.key, k.mods);
        EXPECT_TRUE(opened) << "Properties pressed";
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp change pages from a box, a list or
// the tab row, and wrap round; the tab row then has the focus, since the page that had it went.
TEST(Keyboard, CtrlTabAndCtrlPageKeysChangePagesFromAnywhereInTheView)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    Focus(h.Control(kIdentifiedName));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int tab;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        // X sends Ctrl+Shift+Tab as Backtab; other platforms as Tab with Shift.
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 4},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 4},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " to tab " << s.tab);
        Press(s.key, s.mods);
        EXPECT_EQ(h.CurrentTab(), s.tab);
        ASSERT_NE(h.CurrentPage(), nullptr);
        EXPECT_EQ(h.CurrentPage()->GetTemplateId(), 130 + s.tab) << "the page is the tab's";
        EXPECT_EQ(QApplication::focusWidget(), h.TabBar());
    }
    // From a list, which takes PageDown for itself, from a multi-line box, and from a list of
    // another page.
    ASSERT_EQ(h.CurrentTab(), kGeneralTab);
    Focus(h.Control(kAttributeList));
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(h.CurrentTab(), 1);
    h.SelectTab(kGeneralTab);
    Focus(h.Control(kIdentifiedDescriptionText));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(h.CurrentTab(), 1);
    h.SelectTab(kStatsTab);
    Focus(h.Control(kStatsEffectList));
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(h.CurrentTab(), 2);
}

TEST(Keyboard, HomeAndEndOnTheTabRowGoToTheFirstAndLastPage)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.SelectTab(2);
    Focus(h.TabBar());
    Press(Qt::Key_End);
    EXPECT_EQ(h.CurrentTab(), 4);
    EXPECT_NE(h.CurrentPage(), nullptr);
    EXPECT_EQ(h.CurrentPage()->GetTemplateId(), 134);
    Press(Qt::Key_Home);
    EXPECT_EQ(h.CurrentTab(), 0);
    EXPECT_EQ(h.CurrentPage()->GetTemplateId(), 130);
    // The arrows still step one tab.
    Press(Qt::Key_Right);
    EXPECT_EQ(h.CurrentTab(), 1);
}

// The printed sheet does not depend on which part of the window has the focus: Print and Print
// Preview stay enabled inside a page, and Ctrl+P there opens the print dialog.
TEST(Keyboard, CtrlPPrintsFromABoxOfAPage)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    for (int tab : {kGeneralTab, kAbilitiesTab}) {
        h.SelectTab(tab);
        // A click into the page makes it the active view.
        QWidget* form = h.CurrentPage()->GetFormWidget();
        QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        h.Frame().UpdateCommandUI();
        EXPECT_TRUE(h.Action(ID_FILE_PRINT)->isEnabled()) << tab;
        EXPECT_TRUE(h.Action(ID_FILE_PRINT_PREVIEW)->isEnabled()) << tab;
    }
    h.SelectTab(kGeneralTab);
    QWidget* box = h.Control(kIdentifiedName);
    QTest::mouseClick(box, Qt::LeftButton);
    Focus(box);
    int dialogs = 0;
    AfxSetPrintDialogHandler([&](QPrinter&, bool setupOnly) {
        if (!setupOnly)
            ++dialogs;
        return false;
    });
    Press(Qt::Key_P, Qt::ControlModifier);
    AfxSetPrintDialogHandler({});
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(static_cast<QLineEdit*>(box)->text(), QStringLiteral("0")) << "no P typed";
}

// A number box shows its value from the first digit, also when the value is wider than the
// box (the dice count's box has room for about three digits), after the page fills it and after
// a click on its arrows; typing still goes on at the caret.
TEST(Keyboard, ANumberBoxShowsItsValueFromTheFirstDigit)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.Doc().AddAbility();
    h.Doc().GetAbility(0).damageDiceCount.set(15365);
    h.SelectTab(kAbilitiesTab);
    auto* box = h.Control<QLineEdit>(kDamageDiceCount);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->text(), QStringLiteral("15365"));
    ASSERT_LT(box->width(), box->fontMetrics().horizontalAdvance(box->text()))
        << "the value is wider than its box";
    auto showsStart = [box] {
        return box->cursorPosition() == 0 &&
               box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < box->width() / 3;
    };
    EXPECT_TRUE(showsStart()) << box->cursorPosition();

    auto* spin = qobject_cast<UpDownButton*>(h.Control(kDamageDiceCountSpin));
    ASSERT_NE(spin, nullptr);
    QToolButton* up = spin->findChildren<QToolButton*>().value(0);
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_NE(box->text(), QStringLiteral("15365")) << "the arrow stepped";
    if (!box->hasFocus()) {
        EXPECT_TRUE(showsStart());
    }

    Focus(box);
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("9"));
    EXPECT_TRUE(box->text().endsWith(u'9')) << box->text().toStdString();
}

// However small the main window is made, the tab row and the top of the page stay in sight;
// a page larger than the room left scrolls, and it is whole again when the window grows.
TEST(Keyboard, TheMainWindowKeepsTheTabsAndThePageScrolls)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QMainWindow* window = h.Window();
    window->resize(1000, 800);
    QTest::qWait(10);
    auto* page = qobject_cast<QAbstractScrollArea*>(h.CurrentPage()->GetSafeHwnd());
    ASSERT_NE(page, nullptr);
    const QSize whole = h.CurrentPage()->GetFormWidget()->size();
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());

    window->resize(50, 50);
    QTest::qWait(10);
    EXPECT_GT(window->width(), 50);
    EXPECT_GT(window->height(), 50);
    QTabBar* bar = h.TabBar();
    const QRect barInWindow(bar->mapTo(window, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(window->rect().contains(barInWindow));
    EXPECT_EQ(bar->width(), bar->sizeHint().width()) << "every tab shows";
    const QRect pageInWindow(page->mapTo(window, QPoint(0, 0)), page->size());
    EXPECT_TRUE(window->rect().contains(pageInWindow.topLeft() + QPoint(0, 20)))
        << "the top of the page shows";
    QWidget* view = window->centralWidget();
    EXPECT_TRUE(view->rect().contains(QRect(page->mapTo(view, QPoint(0, 0)), page->size())))
        << "the page ends inside the view, with its scroll bars";
    EXPECT_TRUE(page->verticalScrollBar()->isVisible());
    EXPECT_TRUE(page->horizontalScrollBar()->isVisible());
    EXPECT_GT(page->verticalScrollBar()->maximum(), 0);

    // Scrolled to the end, the form's last row shows.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    QWidget* form = h.CurrentPage()->GetFormWidget();
    EXPECT_LE(form->mapTo(page->viewport(), QPoint(0, whole.height())).y(),
              page->viewport()->height() + 1);

    window->resize(1000, 800);
    QTest::qWait(10);
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
}

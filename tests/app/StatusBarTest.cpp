// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar: command prompts while the mouse is over a menu item or toolbar button,
// "Ready" afterwards, the toolbar's tooltips, and the lock-key panes.
#include "support/MainWindowHarness.h"

#include "framework/CToolBar.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {
QLabel* messagePane(MainWindowHarness& h)
{
    // Finds the pane by its object name and gives null if there is none; the tests assert on that
    // before they use it.
    return h.Window()->statusBar()->findChild<QLabel*>(QStringLiteral("message"));
}

QWidget* toolButton(MainWindowHarness& h, int id)
{
    // Null when the bar is missing or has no child named with the command number, so callers check
    // one pointer for both.
    auto* bar = qobject_cast<QToolBar*>(h.Frame().m_wndToolBar.GetSafeHwnd());
    return bar != nullptr ? bar->findChild<QWidget*>(QString::number(id)) : nullptr;
}

// The top-level menu titled title, opened by a click on the menu bar.
QMenu* openMenu(MainWindowHarness& h, const QString& title)
{
    QMenuBar* bar = h.Window()->menuBar();
    for (QAction* a : bar->actions()) {
        // The title is compared with its ampersand, as in "&File". Entries without a menu are
        // passed over.
        if (a->text() != title || a->menu() == nullptr)
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(a).center());
        // The menu may need a moment to appear. If it does not open in time the caller gets null,
        // the same as for an unknown title.
        if (!QTest::qWaitFor([&] { return a->menu()->isVisible(); }))
            return nullptr;
        return a->menu();
    }
    return nullptr;
}
} // namespace

TEST(StatusBar, HoverShowsThePromptThenReady)
{
    enum Where { Menu, ToolBar };
    struct Case {
        Where where;
        // Null in the tool bar rows, where it is not read: just the Menu branch turns it into a
        // string.
        const char* menu;
        int command;
        const char* prompt;
    } cases[] = {
        {Menu, "&File", ID_FILE_NEW, "Create a new document"},
        {Menu, "&File", ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {Menu, "&View", ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
        {ToolBar, nullptr, ID_FILE_NEW, "Create a new document"},
        {ToolBar, nullptr, ID_APP_ABOUT,
         "Display program information, version number and copyright"},
    };
    // One window serves all cases, so each has to end with its menu closed and the pane back at
    // "Ready", or the next would start from a wrong state.
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QLabel* pane = messagePane(h);
    ASSERT_NE(pane, nullptr);
    const QString ready = QStringLiteral("Ready");
    EXPECT_EQ(pane->text(), ready);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QString prompt = QString::fromLatin1(c.prompt);
        if (c.where == Menu) {
            QMenu* menu = openMenu(h, QString::fromLatin1(c.menu));
            ASSERT_NE(menu, nullptr);
            QAction* item = h.Action(c.command);
            // The move is sent to the menu at the place of the item, because an action is not a
            // widget that could receive it. The prompt is then polled for, as it need not appear
            // at once.
            QTest::mouseMove(menu, menu->actionGeometry(item).center());
            EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text() == prompt; }))
                << pane->text().toStdString();
            QTest::keyClick(menu, Qt::Key_Escape);
            QTest::keyClick(h.Window(), Qt::Key_Escape); // leaves the menu bar as well
            // An assertion, as a menu still open would take the mouse events meant for the next
            // case.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
        } else {
            QWidget* button = toolButton(h, c.command);
            ASSERT_NE(button, nullptr);
            QTest::mouseMove(button, button->rect().center());
            EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text() == prompt; }))
                << pane->text().toStdString();
            // Away from the bar, over the tabs.
            QTest::mouseMove(h.TabBar(), h.TabBar()->rect().bottomRight());
        }
        // Reached from both branches: closing the menu and leaving the button must each bring the
        // text back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text() == ready; }))
            << pane->text().toStdString();
    }
}

TEST(StatusBar, ToolBarButtonsShowTheirTooltips)
{
    struct Case {
        int command;
        const char* tip;
    } cases[] = {{ID_FILE_NEW, "New"}, {ID_FILE_PRINT, "Print"}, {ID_APP_ABOUT, "About"}};
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QWidget* button = toolButton(h, c.command);
        ASSERT_NE(button, nullptr);
        QTest::mouseMove(button, button->rect().center() + QPoint(1, 0));
        // Tooltips come up after a delay, so this waits. Visibility and text are tested together,
        // because a visible tip may still belong to another button.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QToolTip::isVisible() && QToolTip::text() == QString::fromLatin1(c.tip);
        })) << QToolTip::text().toStdString();
        // QToolTip is shared by the whole application; hiding the tip here keeps it from being
        // seen by the next case.
        QToolTip::hideText();
        QTest::mouseMove(h.TabBar(), h.TabBar()->rect().bottomRight());
    }
}

TEST(StatusBar, LockKeyPanesFollowTheMessagePane)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {ID_INDICATOR_CAPS, "CAP"}, {ID_INDICATOR_NUM, "NUM"}, {ID_INDICATOR_SCRL, "SCRL"}};
    QStatusBar* bar = h.Window()->statusBar();
    QLabel* message = messagePane(h);
    ASSERT_NE(message, nullptr);
    // The right edge of the pane before. It starts at the message pane and moves on at the end of
    // each pass, so CAP must lie right of the message, NUM right of CAP and SCRL right of NUM.
    int left = message->geometry().right();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* pane = bar->findChild<QLabel*>(QString::number(c.id));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->text(), QString::fromLatin1(c.text));
        // The test sets no lock key, so text and visibility are expected whatever state the keys
        // are in.
        EXPECT_TRUE(pane->isVisible());
        // Left to right, each wide enough for its text.
        EXPECT_GT(pane->geometry().left(), left);
        // Compares the room inside the pane's frame and margins with the width of the text in its
        // own font, so a text that would be cut off fails.
        EXPECT_GE(pane->contentsRect().width(),
                  pane->fontMetrics().horizontalAdvance(pane->text()));
        left = pane->geometry().right();
    }
}

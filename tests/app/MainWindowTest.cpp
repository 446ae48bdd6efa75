// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user meets it: start-up state, tabs and pages, New and Open.
#include "support/MainWindowHarness.h"

#include "views/CAbilityView.h"
#include "views/CGeneralView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MainWindow, StartsWithUntitledItemOnGeneralTab)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    EXPECT_EQ(h.Window()->windowTitle(), QStringLiteral("Untitled - Baldur's Gate Orvandel"));
    EXPECT_EQ(h.TabBar()->count(), 5);
    EXPECT_EQ(h.CurrentTab(), 0);
    // A fatal check, since the next line calls through this pointer; an EXPECT would carry on into
    // a null page.
    ASSERT_NE(h.CurrentPage(), nullptr);
    EXPECT_TRUE(h.CurrentPage()->IsKindOf(RUNTIME_CLASS(CGeneralView)));
    // Starting up and showing the first page must not count as an edit.
    EXPECT_FALSE(h.Doc().IsModified());
}

TEST(MainWindow, TabChangeReplacesThePage)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.SelectTab(4);
    EXPECT_EQ(h.CurrentTab(), 4);
    ASSERT_NE(h.CurrentPage(), nullptr);
    EXPECT_TRUE(h.CurrentPage()->IsKindOf(RUNTIME_CLASS(CAbilityView)));
}

TEST(MainWindow, SaveAsNewAndOpenKeepTheSelectedTab)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // The directory and the saved file go when this leaves scope, so the file is reopened within
    // the same test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sword.itm"));
    // Price 77 and one ability mark the saved item, so that the reopened one can be told from an
    // empty one.
    h.Doc().GetHeader().price = 77;
    h.Doc().AddAbility();
    ASSERT_TRUE(h.SaveAs(path));
    EXPECT_EQ(h.Window()->windowTitle(), QStringLiteral("sword.itm - Baldur's Gate Orvandel"));

    h.SelectTab(4);
    // Kept only to compare addresses after the document changes; it is never called through.
    CFormView* before = h.CurrentPage();
    ASSERT_TRUE(h.NewDocument());
    EXPECT_EQ(h.CurrentTab(), 4);
    EXPECT_EQ(h.CurrentPage(), before); // refreshed in place, not rebuilt
    // The count falls to 0 here, so the 1 found after opening must come from the file.
    EXPECT_EQ(h.Doc().GetAbilityCount(), 0);
    EXPECT_EQ(h.Window()->windowTitle(), QStringLiteral("Untitled - Baldur's Gate Orvandel"));

    ASSERT_TRUE(h.OpenFile(path));
    EXPECT_EQ(h.CurrentTab(), 4);
    EXPECT_EQ(h.Doc().GetAbilityCount(), 1);
    EXPECT_EQ(static_cast<int>(h.Doc().GetHeader().price), 77);
    EXPECT_EQ(h.TabBar()->count(), 5);
}

namespace {
// A tab view that records what PreCreateWindow is given and may refuse.
class ProbeTabView : public CTabCtrlView {
public:
    explicit ProbeTabView(bool refuse) : m_refuse(refuse) {}
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // Recorded before the refusal is decided, so both outcomes can be checked against the
        // rectangle asked for: 3, 4, 300, 200 arrive as x, y, cx, cy.
        seen = QRect(cs.x, cs.y, cs.cx, cs.cy);
        return m_refuse ? FALSE : CTabCtrlView::PreCreateWindow(cs);
    }
    // Starts as a null rectangle, which cannot equal the test's, so a hook that was not called
    // shows up.
    QRect seen;

private:
    bool m_refuse;
};
} // namespace

TEST(MainWindow, ViewCreationAsksPreCreateWindowFirst)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // The client view's own hook keeps the defaults: it fills the frame as usual.
    EXPECT_EQ(h.View().GetSafeHwnd(), h.Window()->centralWidget());
    const QRect rect(3, 4, 300, 200);
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        auto* view = new ProbeTabView(refuse);
        const bool created =
            view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &h.Frame(), 7, nullptr);
        // Read before the branches below, because each of them ends the view.
        EXPECT_EQ(view->seen, rect);
        EXPECT_EQ(created, !refuse);
        if (created) {
            EXPECT_EQ(view->GetSafeHwnd()->geometry(), rect);
            view->DestroyWindow();
        } else {
            // A refused view has no window to destroy, so the test deletes the object itself; the
            // created one ends through DestroyWindow, with no delete after it.
            EXPECT_EQ(view->GetSafeHwnd(), nullptr);
            delete view;
        }
    }
}

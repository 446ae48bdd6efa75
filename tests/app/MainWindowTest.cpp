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
    ASSERT_NE(h.CurrentPage(), nullptr);
    EXPECT_TRUE(h.CurrentPage()->IsKindOf(RUNTIME_CLASS(CGeneralView)));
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
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sword.itm"));
    h.Doc().GetHeader().price = 77;
    h.Doc().AddAbility();
    ASSERT_TRUE(h.SaveAs(path));
    EXPECT_EQ(h.Window()->windowTitle(), QStringLiteral("sword.itm - Baldur's Gate Orvandel"));

    h.SelectTab(4);
    CFormView* before = h.CurrentPage();
    ASSERT_TRUE(h.NewDocument());
    EXPECT_EQ(h.CurrentTab(), 4);
    EXPECT_EQ(h.CurrentPage(), before); // refreshed in place, not rebuilt
    EXPECT_EQ(h.Doc().GetAbilityCount(), 0);
    EXPECT_EQ(h.Window()->windowTitle(), QStringLiteral("Untitled - Baldur's Gate Orvandel"));

    ASSERT_TRUE(h.OpenFile(path));
    EXPECT_EQ(h.CurrentTab(), 4);
    EXPECT_EQ(h.Doc().GetAbilityCount(), 1);
    EXPECT_EQ(static_cast<int>(h.Doc().GetHeader().price), 77);
    EXPECT_EQ(h.TabBar()->count(), 5);
}

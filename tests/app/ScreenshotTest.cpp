// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the main window on each tab, for the documentation and for a look by eye.
#include "support/MainWindowHarness.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {
// Where the pictures go: $ORVANDEL_SCREENSHOT_DIR when set, else "screenshots" in the test's
// working folder (the build tree), never the sources.
QString ScreenshotDir()
{
    const QString dir = qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR");
    return dir.isEmpty() ? QStringLiteral("screenshots") : dir;
}
} // namespace

TEST(Screenshots, MainWindowOnEachTab)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.Window()->resize(1100, 820);
    const QString folder = ScreenshotDir();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int tab = 0; tab < 5; ++tab) {
        h.SelectTab(tab);
        ASSERT_EQ(h.CurrentTab(), tab);
        // Deferred layouts (the page's scroll bars) settle as they do on screen.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const QPixmap shot = h.Window()->grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("%1/main-tab%2.png").arg(folder).arg(tab)));
    }
}

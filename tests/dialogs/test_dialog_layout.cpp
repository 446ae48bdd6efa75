// SPDX-License-Identifier: GPL-3.0-or-later
// The four dialogs as laid out from their templates: every control inside the dialog, no label
// text wider than its label, up-downs beside their buddies; a screenshot of each.
#include "dialogs/CAbilityUnknownsDlg.h"
#include "dialogs/CEffectPropertiesDlg.h"
#include "dialogs/CEffectUnknownsDlg.h"
#include "dialogs/CHeaderUnknownsDlg.h"
#include "framework/widgets/UpDownButton.h"
#include "item/ItemRecords.h"

#include "DialogDriver.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <functional>

using namespace dlgtest;

namespace {

// Where the screenshots go: ORVANDEL_SCREENSHOT_DIR when set, else beside the test.
QString ScreenshotDir()
{
    // A variable that is set but empty also falls back to the relative path, which resolves
    // against the working directory of the test process.
    QString dir = qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR");
    return dir.isEmpty() ? QStringLiteral("screenshots") : dir;
}

// The id only labels failures and names the image. A failed ASSERT returns from this function
// alone, so the driver that called it still goes on to click Cancel and the dialog closes.
void CheckLayoutAndGrab(QWidget* d, int id)
{
    const QRect inside = d->rect();
    // Only direct children are taken because geometry() is in the parent's coordinates; a deeper
    // widget's rectangle could not be compared with the dialog's own.
    for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = w->objectName();
        EXPECT_TRUE(inside.contains(w->geometry())) << id << ": control " << name.toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width())
                << id << ": label \"" << label->text().toStdString() << "\" is clipped";
        }
        if (auto* frame = qobject_cast<QFrame*>(w);
            frame != nullptr &&
            (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)) {
            // The smaller side is the thickness whichever way the line runs: 200 by 2 and 2 by 200
            // both give 2.
            EXPECT_LE(std::min(frame->width(), frame->height()), 2) << id << ": a rule";
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            QStyleOptionFrame opt;
            opt.initFrom(edit);
            // initFrom() fills in only the general widget state, so the frame width is set by hand
            // before the style works out the contents rectangle from it.
            opt.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
            QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
            // A contents rectangle 60 pixels wide leaves 55 for the text.
            const int room = text.width() - 2 * 2 - 1; // the edit's inner margins, the cursor
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room)
                << id << ": edit " << name.toStdString() << " clips \""
                << edit->text().toStdString() << "\"";
        }
        if (auto* spin = qobject_cast<UpDownButton*>(w)) {
            ASSERT_NE(spin->buddy(), nullptr) << id << ": up-down " << name.toStdString();
            // QRect::right() is the last column inside the rectangle, hence the + 1: a buddy at
            // left 10 and 30 wide has right() 39, so the up-down must start at 40.
            EXPECT_EQ(spin->geometry().left(), spin->buddy()->geometry().right() + 1)
                << id << ": up-down " << name.toStdString() << " sits at its buddy's right edge";
        }
    }
    QImage image = d->grab().toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(QDir().mkpath(ScreenshotDir()));
    EXPECT_TRUE(image.save(QStringLiteral("%1/dialog-%2.png").arg(ScreenshotDir()).arg(id)));
}

TEST(DialogLayout, ControlsFitTheirDialogsAndScreenshotsAreTaken)
{
    // Declared outside the block because the dialog holds a pointer to it.
    ItemEffect effect{};
    effect.type = 12;
    effect.target = 1;
    effect.resource.SetText("SPWI112");
    effect.savingThrow = 5;
    {
        CEffectPropertiesDlg dlg;
        dlg.m_pEffect = &effect;
        RunModal(dlg, [](QWidget* d) {
            CheckLayoutAndGrab(d, 135);
            Click(d, IDCANCEL);
        });
    }
    {
        CHeaderUnknownsDlg dlg;
        for (unsigned char& b : dlg.m_bytes)
            b = 188;
        RunModal(dlg, [](QWidget* d) {
            CheckLayoutAndGrab(d, 138);
            Click(d, IDCANCEL);
        });
    }
    {
        CAbilityUnknownsDlg dlg;
        // Every byte gets three decimal digits without overflowing: 255 down to 156 for the first
        // ten, then 130 up to 247.
        for (int k = 0; k < 20; ++k)
            dlg.m_bytes[k] = static_cast<unsigned char>(k < 10 ? 255 - k * 11 : k * 13);
        RunModal(dlg, [](QWidget* d) {
            CheckLayoutAndGrab(d, 139);
            Click(d, IDCANCEL);
        });
    }
    {
        CEffectUnknownsDlg dlg;
        dlg.m_bytes[5] = 255;
        RunModal(dlg, [](QWidget* d) {
            CheckLayoutAndGrab(d, 140);
            Click(d, IDCANCEL);
        });
    }
}

} // namespace

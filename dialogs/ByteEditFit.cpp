// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ByteEditFit.h"

#include "framework/CWnd.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
// The widest text a byte edit shows.
const QString& Widest()
{
    static const QString text = QStringLiteral("255");
    return text;
}

// The width a line edit gives its text: the style's contents rectangle less the edit's own
// inner margins (2 pixels each side) and one pixel for the cursor.
int TextRoom(QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}
} // namespace

void FitByteEdits(CWnd& dialog, std::span<const int> editIds)
{
    constexpr int kMinStretch = 60;
    for (int id : editIds) {
        CWnd* ctrl = dialog.GetDlgItem(id);
        auto* edit = ctrl != nullptr ? qobject_cast<QLineEdit*>(ctrl->GetSafeHwnd()) : nullptr;
        if (edit == nullptr)
            continue;
        const int room = TextRoom(edit);
        QFont font = edit->font();
        int stretch = 100;
        while (stretch > kMinStretch && QFontMetrics(font).horizontalAdvance(Widest()) > room) {
            stretch -= 5;
            font.setStretch(stretch);
        }
        if (stretch != 100)
            edit->setFont(font);
    }
}

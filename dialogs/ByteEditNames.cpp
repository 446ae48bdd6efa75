// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ByteEditNames.h"

#include "framework/CWnd.h"

#include <QWidget>

#include <algorithm>

// Names each edit after the offset at the same position in the other span, in upper-case
// hexadecimal, so 10 gives "Offset Ah"; ids without a control or window are skipped.
void NameByteEdits(CWnd& dialog, std::span<const int> editIds, std::span<const std::size_t> offsets)
{
    const std::size_t n = std::min(editIds.size(), offsets.size());
    for (std::size_t k = 0; k < n; ++k) {
        CWnd* ctrl = dialog.GetDlgItem(editIds[k]);
        if (QWidget* w = ctrl != nullptr ? ctrl->GetSafeHwnd() : nullptr)
            w->setAccessibleName(
                QStringLiteral("Offset %1h").arg(QString::number(offsets[k], 16).toUpper()));
    }
}

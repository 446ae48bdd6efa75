// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

void CEdit::SetSel(int start, int end)
{
    if (auto* e = qobject_cast<QLineEdit*>(GetSafeHwnd())) {
        int len = static_cast<int>(e->text().size());
        int to = end < 0 ? len : end;
        e->setSelection(start, to - start);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(GetSafeHwnd())) {
        if (start == 0 && end < 0)
            m->selectAll();
    }
}

void CEdit::SetLimitText(int nMax)
{
    if (auto* e = qobject_cast<QLineEdit*>(GetSafeHwnd()))
        e->setMaxLength(nMax <= 0 ? 32767 : nMax);
}

int CEdit::GetLimitText() const
{
    if (auto* e = qobject_cast<QLineEdit*>(GetSafeHwnd()))
        return e->maxLength();
    return 0;
}

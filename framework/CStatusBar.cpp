// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CStatusBar.h"

#include "framework/AfxRes.h"
#include "framework/CFrameWnd.h"
#include "framework/LockKeyState.h"
#include "framework/Resources.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

bool CStatusBar::Create(CFrameWnd* pParentWnd, unsigned dwStyle, int nID)
{
    QMainWindow* mw = pParentWnd != nullptr ? pParentWnd->GetMainWindow() : nullptr;
    if (mw == nullptr)
        return false;
    auto* bar = new QStatusBar(mw);
    bar->setSizeGripEnabled(true);
    m_dwStyle = dwStyle;
    if (!AttachBar(pParentWnd, bar, nID))
        return false;
    mw->setStatusBar(bar);
    bar->setVisible((dwStyle & WS_VISIBLE) != 0);
    return true;
}

bool CStatusBar::SetIndicators(const int* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QStatusBar*>(GetSafeHwnd());
    if (bar == nullptr || lpIDArray == nullptr)
        return false;
    for (int i = 0; i < nIDCount; ++i) {
        const int id = lpIDArray[i];
        auto* label = new QLabel(bar);
        label->setObjectName(QString::number(id));
        if (id == ID_SEPARATOR) {
            label->setText(AfxLoadString(AFX_IDS_IDLEMESSAGE));
            label->setObjectName(QStringLiteral("message"));
            bar->addWidget(label, 1);
        } else {
            const QString text = AfxLoadString(id);
            if (text.isEmpty())
                return false;
            label->setText(text);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
            bar->addPermanentWidget(label);
        }
        m_panes.push_back({id, label});
    }
    return true;
}

QLabel* CStatusBar::GetPane(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].label
                                              : nullptr;
}

void CStatusBar::SetPaneText(int nIndex, const QString& text)
{
    if (QLabel* l = GetPane(nIndex))
        l->setText(text);
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    QLabel* l = GetPane(nIndex);
    return l != nullptr ? l->text() : QString();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd*)
{
    for (const Pane& p : m_panes) {
        LockKey key;
        switch (p.id) {
        case ID_INDICATOR_CAPS:
            key = LockKey::Caps;
            break;
        case ID_INDICATOR_NUM:
            key = LockKey::Num;
            break;
        case ID_INDICATOR_SCRL:
            key = LockKey::Scroll;
            break;
        default:
            continue;
        }
        // On: the text; off: an empty pane; unknown on this platform: the text greyed.
        const std::optional<bool> on = QueryLockKey(key);
        p.label->setEnabled(on.value_or(false));
        const QString text = AfxLoadString(p.id);
        p.label->setText(!on.has_value() || *on ? text : QString());
    }
}

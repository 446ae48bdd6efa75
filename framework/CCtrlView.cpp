// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CCtrlView.h"

#include "framework/widgets/TabControlWidget.h"

IMPLEMENT_DYNAMIC(CCtrlView, CView)

CCtrlView::CCtrlView(const char* lpszClass, unsigned dwStyle)
    : m_strClass(QString::fromLatin1(lpszClass)), m_dwDefaultStyle(dwStyle)
{
}

QWidget* CCtrlView::CreateViewWidget(QWidget* parent, unsigned)
{
    if (m_strClass == QStringLiteral("SysTabControl32")) {
        auto* w = new TabControlWidget(parent);
        w->setObjectName(QStringLiteral("tabctrl"));
        w->onSelChange = [this] {
            NMHDR hdr;
            hdr.hwndFrom = this;
            hdr.code = TCN_SELCHANGE;
            LRESULT result = 0;
            OnCmdMsg(MsgKind::Notify, 0, TCN_SELCHANGE, &hdr, &result);
        };
        w->onDestroy = [this] { OnDestroy(); };
        return w;
    }
    return nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CView.h"

#include <QString>

// A view whose window is a common control, named by its window class ("SysTabControl32").
// The control's own notifications come back to the view as reflected notifications.
class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(const char* lpszClass, unsigned dwStyle);

protected:
    QWidget* CreateViewWidget(QWidget* parent, unsigned dwStyle) override;
    // The window is being destroyed; its children still exist.
    virtual void OnDestroy() {}

    QString m_strClass;
    unsigned m_dwDefaultStyle;
};

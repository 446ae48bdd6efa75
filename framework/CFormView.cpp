// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CFormView.h"

#include "framework/DialogTemplate.h"
#include "framework/DialogUnits.h"

#include <QScrollArea>

IMPLEMENT_DYNAMIC(CFormView, CView)

QWidget* CFormView::CreateViewWidget(QWidget* parent, unsigned dwStyle)
{
    const DialogTemplate* tmpl = AfxFindDialogTemplate(m_nIDTemplate);
    if (tmpl == nullptr)
        return nullptr;
    auto* page = new QScrollArea(parent);
    // The scroll area is no control: a focus stop on it would show no focus at all.
    page->setFocusPolicy(Qt::NoFocus);
    page->setFrameShape((dwStyle & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    // Cut down by a small window, the form scrolls both ways.
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    page->setVerticalScrollBarPolicy((dwStyle & WS_VSCROLL_VIEW) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    page->setWidgetResizable(false);
    m_pForm = new QWidget;
    m_pForm->setObjectName(QStringLiteral("form%1").arg(m_nIDTemplate));
    CreateControls(*tmpl, m_pForm);
    DialogUnits du(m_pForm->font());
    m_pForm->resize(du.mapSize(tmpl->cx, tmpl->cy));
    page->setWidget(m_pForm);
    return page;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(false);
    OnUpdate(nullptr, 0, nullptr);
}

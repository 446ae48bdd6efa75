// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CFormView.h"
#include "item/COrvandelDoc.h"

#include <QWidget>

#include <memory>

// Hosts one page on a document outside the main window, created as the tab view creates it.
class PageHarness {
public:
    explicit PageHarness(const CRuntimeClass* pageClass)
        : m_host(new QWidget), m_pageClass(pageClass)
    {
        m_parent.Attach(m_host.get());
        m_host->resize(1100, 1100);
        m_host->show();
    }
    ~PageHarness() { DestroyPage(); }

    COrvandelDoc& Doc() { return m_doc; }

    // Creates the page (as a tab change does) and gives it its initial update.
    CFormView* CreatePage()
    {
        DestroyPage();
        auto* page = dynamic_cast<CFormView*>(m_pageClass->CreateObject());
        CCreateContext context;
        context.m_pNewViewClass = m_pageClass;
        context.m_pCurrentDoc = &m_doc;
        if (page == nullptr ||
            !page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL_VIEW,
                          QRect(0, 0, 1024, 1024), &m_parent, 0, &context))
            return nullptr;
        m_page = page;
        m_page->OnInitialUpdate();
        return m_page;
    }
    void DestroyPage()
    {
        if (m_page != nullptr)
            m_page->DestroyWindow();
        m_page = nullptr;
    }
    CFormView* Page() const { return m_page; }
    // The widget of control id on the page.
    QWidget* Control(int id) const
    {
        CWnd* c = m_page != nullptr ? m_page->GetDlgItem(id) : nullptr;
        return c != nullptr ? c->GetSafeHwnd() : nullptr;
    }
    template <typename W>
    W* Control(int id) const
    {
        return qobject_cast<W*>(Control(id));
    }

private:
    struct HostWnd : CWnd {};
    COrvandelDoc m_doc;
    std::unique_ptr<QWidget> m_host;
    HostWnd m_parent;
    const CRuntimeClass* m_pageClass;
    CFormView* m_page = nullptr;
};

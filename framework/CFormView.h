// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CView.h"

struct DialogTemplate;

// A view that is a form built from a dialog template: a bordered page with a vertical scroll
// bar whose controls stand at their template positions.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    // Moves the members into the controls, then calls OnUpdate.
    void OnInitialUpdate() override;
    int GetTemplateId() const { return m_nIDTemplate; }
    // The widget that holds the controls.
    QWidget* GetFormWidget() const { return m_pForm; }

protected:
    explicit CFormView(int nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
    QWidget* CreateViewWidget(QWidget* parent, unsigned dwStyle) override;

private:
    int m_nIDTemplate;
    QWidget* m_pForm = nullptr;
};

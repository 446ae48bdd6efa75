#pragma once

#include "framework/CFormView.h"

// The "Abilities" page of the item view.
class CAbilityView : public CFormView {
    DECLARE_DYNCREATE(CAbilityView)
public:
    enum { IDD = 134 };
    CAbilityView();
    ~CAbilityView() override;

protected:
    DECLARE_MESSAGE_MAP()
};

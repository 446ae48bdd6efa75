#pragma once

#include "framework/CFormView.h"

// The "Restrictions" page of the item view.
class CRestrictionsView : public CFormView {
    DECLARE_DYNCREATE(CRestrictionsView)
public:
    enum { IDD = 132 };
    CRestrictionsView();
    ~CRestrictionsView() override;

protected:
    DECLARE_MESSAGE_MAP()
};

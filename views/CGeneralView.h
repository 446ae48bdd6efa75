#pragma once

#include "framework/CFormView.h"

// The "General" page of the item view.
class CGeneralView : public CFormView {
    DECLARE_DYNCREATE(CGeneralView)
public:
    enum { IDD = 130 };
    CGeneralView();
    ~CGeneralView() override;

protected:
    DECLARE_MESSAGE_MAP()
};

#pragma once

#include "framework/CFormView.h"

// The "Statistics/Effects" page of the item view.
class CStatsView : public CFormView {
    DECLARE_DYNCREATE(CStatsView)
public:
    enum { IDD = 133 };
    CStatsView();
    ~CStatsView() override;

protected:
    DECLARE_MESSAGE_MAP()
};

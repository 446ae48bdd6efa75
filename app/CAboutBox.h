// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CDialog.h"

// The About box: version line, icon and the disclaimer in a read-only text box.
class CAboutBox : public CDialog {
    DECLARE_DYNAMIC(CAboutBox)
public:
    enum { IDD = 100 };
    CAboutBox();

    CString m_disclaimer;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CAboutBox.h"

#include "framework/CDataExchange.h"
#include "framework/Resources.h"

IMPLEMENT_DYNAMIC(CAboutBox, CDialog)

BEGIN_MESSAGE_MAP(CAboutBox, CDialog)
END_MESSAGE_MAP()

CAboutBox::CAboutBox() : CDialog(IDD) { m_disclaimer = CString::FromQString(AfxLoadString(129)); }

void CAboutBox::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1010, m_disclaimer);
}

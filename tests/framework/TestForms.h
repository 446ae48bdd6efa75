// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CDataExchange.h"
#include "framework/CDialog.h"
#include "framework/CFormView.h"
#include "framework/CListCtrl.h"

#include <QString>
#include <QStringList>

// Template ids of the test forms; far from the program's own.
enum : int { IDD_TEST_FORM = 9001, IDD_TEST_DIALOG = 9002 };

// A form with one control of every kind, recording every notification that reaches it.
class CTestForm : public CFormView {
    DECLARE_DYNCREATE(CTestForm)
public:
    CTestForm() : CFormView(IDD_TEST_FORM) {}

    CListCtrl m_listChecks;
    CListCtrl m_listRows;
    int m_nNumber = 0;        // 100, digits only, up-down 101
    short m_nShort = 0;       // 102
    CString m_strName;        // 103, at most 8 characters
    int m_nCombo = -1;        // 106
    int m_nCheck = 0;         // 107
    unsigned char m_byte = 0; // 109

    QStringList log;
    // What the handlers saw of the row list's selection when NM_CLICK arrived.
    int selectedAtClick = -2;

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 104, m_listChecks);
        DDX_Control(pDX, 105, m_listRows);
        DDX_Text(pDX, 100, m_nNumber);
        DDX_Text(pDX, 102, m_nShort);
        DDX_Text(pDX, 103, m_strName);
        DDV_MaxChars(pDX, m_strName, 8);
        DDX_CBIndex(pDX, 106, m_nCombo);
        DDX_Check(pDX, 107, m_nCheck);
        DDX_Text(pDX, 109, m_byte);
    }

protected:
    void OnChangeNumber() { log << QStringLiteral("EN_CHANGE 100"); }
    void OnChangeShort() { log << QStringLiteral("EN_CHANGE 102"); }
    void OnChangeName() { log << QStringLiteral("EN_CHANGE 103"); }
    void OnClickRows(NMHDR*, LRESULT* pResult)
    {
        selectedAtClick = m_listRows.GetNextItem(-1, LVNI_SELECTED);
        log << QStringLiteral("NM_CLICK 105");
        *pResult = 0;
    }
    void OnDblclkRows(NMHDR*, LRESULT*) { log << QStringLiteral("NM_DBLCLK 105"); }
    void OnItemChangedChecks(NMHDR*, LRESULT*) { log << QStringLiteral("LVN_ITEMCHANGED 104"); }
    void OnItemChangedRows(NMHDR*, LRESULT*) { log << QStringLiteral("LVN_ITEMCHANGED 105"); }
    void OnSelendokCombo() { log << QStringLiteral("CBN_SELENDOK 106"); }
    void OnClickedCheck() { log << QStringLiteral("BN_CLICKED 107"); }
    void OnClickedButton() { log << QStringLiteral("BN_CLICKED 108"); }

    DECLARE_MESSAGE_MAP()
};

// A dialog with one number edit and OK/Cancel.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(CWnd* pParent = nullptr) : CDialog(IDD_TEST_DIALOG, pParent) {}
    int m_nValue = 0;
    int initCalls = 0;

    BOOL OnInitDialog() override
    {
        ++initCalls;
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1000, m_nValue); }
};

void RegisterTestTemplates();

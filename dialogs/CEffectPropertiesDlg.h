// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CListCtrl.h"
#include "framework/CString.h"

struct ItemEffect;

// "Effect Properties": edits one effect record of the document in place, field by field.
class CEffectPropertiesDlg : public CDialog {
public:
    enum { IDD = 135 };
    explicit CEffectPropertiesDlg(CWnd* pParent = nullptr);
    ~CEffectPropertiesDlg() override;

    CComboBox m_comboType;
    CListCtrl m_listSavingThrow;
    int m_nTarget = -1;
    int m_nTimeMode = -1;
    int m_nType = -1;
    int m_nDiceSides = 0;
    int m_nDiceCount = 0;
    CString m_strResource;
    long m_nParameter1 = 0;
    long m_nParameter2 = 0;
    int m_nSaveBonus = 0;
    long m_nTimeLength = 0;
    int m_nProbability = 0;
    // The record being edited; owned by the document, set by the caller before DoModal.
    ItemEffect* m_pEffect = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnClickUnknown();
};

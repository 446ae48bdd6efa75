// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"

class QDialog;

// A modal dialog on a template. OK validates through the data exchange; Escape, Cancel and
// the close box cancel.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(int nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog in its own event loop; returns IDOK or IDCANCEL (-1 without a template).
    virtual int DoModal();
    // Default: moves the members into the controls; TRUE gives the first tab stop the focus.
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    // The dialog window while DoModal runs.
    QDialog* GetDialogWidget() const;
    // The width a dialog needs for its whole title to show; a dialog is never narrower, so
    // that dialogs whose captions begin alike can be told apart.
    static int CaptionWidth(const QWidget& dialog);

protected:
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    int m_nIDTemplate;
    int m_nModalResult = IDCANCEL;
};

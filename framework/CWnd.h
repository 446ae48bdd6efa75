// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCmdTarget.h"
#include "framework/CString.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <span>

class CDataExchange;
struct DialogTemplate;

// A window: a handle on a Qt widget, with the data exchange and notification routing that
// forms and dialogs share. Control classes (CEdit, CListCtrl, ...) are handles on the widget of
// one control; forms and dialogs own the widgets built from their template.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The widget, or nullptr before the window exists or after it was destroyed.
    QWidget* GetSafeHwnd() const { return m_hWnd.data(); }
    void Attach(QWidget* widget) { m_hWnd = widget; }
    void Detach() { m_hWnd = nullptr; }
    int GetDlgCtrlID() const { return m_nID; }

    // The handle of child control id built from this window's template, or nullptr.
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const { return m_pParentWnd; }

    void SetFocus();
    void EnableWindow(bool bEnable = true);
    bool IsWindowEnabled() const;
    void ShowWindow(int nCmdShow);
    void SetWindowText(const CString& text);
    CString GetWindowText() const;

    // Moves members into controls (false) or controls into members with validation (true).
    // Stops at the first invalid control: the framework's message, then focus on that control.
    // Returns false in that case. Notifications that the controls raise meanwhile are dropped.
    bool UpdateData(bool bSaveAndValidate = true);
    // Sets the 32-bit range of each of this window's up-down controls ids (UDM_SETRANGE32).
    void SetUpDownRanges(std::span<const int> ids, int nLower, int nUpper);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Routes a notification of child control id to the message map, unless the window is
    // exchanging data or building its controls.
    void SendChildNotify(MsgKind kind, int id, int code, void* arg = nullptr,
                         LRESULT* result = nullptr);
    bool IsNotifyLockedOut() const { return m_nLockout > 0; }
    // The child notification whose handlers run now (the innermost one), or nullptr: lets the
    // helpers a handler calls tell typing from a click without each handler saying so.
    struct ChildNotification {
        MsgKind kind;
        int id;
        int code;
    };
    static const ChildNotification* GetCurrentNotification();

    // Builds the controls of a template inside parent, in template order, with no notification.
    void CreateControls(const DialogTemplate& tmpl, QWidget* parent);
    // The window's child handles, by control id (the template's controls with an id).
    const std::map<int, std::unique_ptr<CWnd>>& Controls() const { return m_controls; }

protected:
    void SetDlgCtrlID(int id) { m_nID = id; }

    QPointer<QWidget> m_hWnd;
    CWnd* m_pParentWnd = nullptr;

private:
    friend class CNotifyLockout;
    int m_nID = 0;
    int m_nLockout = 0;
    std::map<int, std::unique_ptr<CWnd>> m_controls;
};

// Holds back the notifications of a window's controls for its lifetime.
class CNotifyLockout {
public:
    explicit CNotifyLockout(CWnd* wnd) : m_wnd(wnd) { ++m_wnd->m_nLockout; }
    ~CNotifyLockout() { --m_wnd->m_nLockout; }
    CNotifyLockout(const CNotifyLockout&) = delete;
    CNotifyLockout& operator=(const CNotifyLockout&) = delete;

private:
    CWnd* m_wnd;
};

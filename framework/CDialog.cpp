// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CDialog.h"

#include "framework/DialogTemplate.h"
#include "framework/DialogUnits.h"

#include <QApplication>
#include <QDialog>
#include <QStyle>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {
// The window of a running CDialog: Escape and the close box go through OnCancel.
class DialogWindow : public QDialog {
public:
    DialogWindow(CDialog* owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    void reject() override { m_owner->SendChildNotify(MsgKind::Command, IDCANCEL, BN_CLICKED); }

private:
    CDialog* m_owner;
};
} // namespace

int CDialog::CaptionWidth(const QWidget& dialog)
{
    // The window manager's title font is not known here: the application's font in bold
    // stands in, with room for the icon and the buttons that window managers put in the title
    // bar whatever a dialog asks for (minimize, maximize, close), and for the frame.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    return QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + 5 * std::max(bar, 20) + 24;
}

CDialog::CDialog(int nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate)
{
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() { delete GetSafeHwnd(); }

QDialog* CDialog::GetDialogWidget() const { return qobject_cast<QDialog*>(GetSafeHwnd()); }

int CDialog::DoModal()
{
    const DialogTemplate* tmpl = AfxFindDialogTemplate(m_nIDTemplate);
    if (tmpl == nullptr)
        return -1;
    QWidget* parent = m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr
                          ? m_pParentWnd->GetSafeHwnd()->window()
                          : QApplication::activeWindow();
    auto* dlg = new DialogWindow(this, parent);
    dlg->setObjectName(QStringLiteral("dialog%1").arg(m_nIDTemplate));
    dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    dlg->setWindowTitle(QString::fromLatin1(tmpl->caption != nullptr ? tmpl->caption : ""));
    Attach(dlg);
    CreateControls(*tmpl, dlg);
    QSize size = DialogUnits(dlg->font()).mapSize(tmpl->cx, tmpl->cy);
    if (const int wider = CaptionWidth(*dlg) - size.width(); wider > 0) {
        // Widened for its title, the dialog keeps its controls in the middle.
        for (QWidget* w : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->move(w->x() + wider / 2, w->y());
        size.setWidth(size.width() + wider);
    }
    dlg->setFixedSize(size);

    m_nModalResult = IDCANCEL;
    dlg->setWindowModality(Qt::ApplicationModal);
    BOOL bSetFocus = OnInitDialog();
    // Shown before the focus is placed, since a hidden widget does not take it.
    dlg->show();
    if (bSetFocus) {
        for (const DlgControl& c : tmpl->controls) {
            CWnd* ctrl = GetDlgItem(c.id);
            QWidget* w = ctrl != nullptr ? ctrl->GetSafeHwnd() : nullptr;
            if ((c.style & ST_TABSTOP) && w != nullptr && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    dlg->exec();
    int result = m_nModalResult;
    Detach();
    delete dlg;
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(false);
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (QDialog* dlg = GetDialogWidget())
        dlg->done(nResult);
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

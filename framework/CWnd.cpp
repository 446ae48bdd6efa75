#include "framework/CWnd.h"

#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CEdit.h"
#include "framework/CListCtrl.h"
#include "framework/CSpinButtonCtrl.h"
#include "framework/DialogTemplate.h"
#include "framework/DialogUnits.h"
#include "framework/Resources.h"
#include "framework/widgets/CheckBoxWidget.h"
#include "framework/widgets/ComboBoxWidget.h"
#include "framework/widgets/EditBox.h"
#include "framework/widgets/GroupBoxWidget.h"
#include "framework/widgets/ListViewWidget.h"
#include "framework/widgets/MultiLineEdit.h"
#include "framework/widgets/PushButtonWidget.h"
#include "framework/widgets/UpDownButton.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::~CWnd() = default;

CWnd* CWnd::GetDlgItem(int id) const
{
    auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second.get() : nullptr;
}

void CWnd::SetFocus()
{
    if (QWidget* w = GetSafeHwnd())
        w->setFocus(Qt::OtherFocusReason);
}

void CWnd::EnableWindow(bool bEnable)
{
    if (QWidget* w = GetSafeHwnd())
        w->setEnabled(bEnable);
}

bool CWnd::IsWindowEnabled() const
{
    QWidget* w = GetSafeHwnd();
    return w != nullptr && w->isEnabled();
}

void CWnd::ShowWindow(int nCmdShow)
{
    if (QWidget* w = GetSafeHwnd())
        w->setVisible(nCmdShow != SW_HIDE);
}

void CWnd::SetWindowText(const CString& text)
{
    QWidget* w = GetSafeHwnd();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text.GetQString());
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text.GetQString());
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text.GetQString());
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text.GetQString());
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text.GetQString());
    else if (w != nullptr)
        w->setWindowTitle(text.GetQString());
}

CString CWnd::GetWindowText() const
{
    QWidget* w = GetSafeHwnd();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return CString::FromQString(e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return CString::FromQString(m->toPlainText());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return CString::FromQString(b->text());
    if (auto* l = qobject_cast<QLabel*>(w))
        return CString::FromQString(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return CString::FromQString(g->title());
    return w != nullptr ? CString::FromQString(w->windowTitle()) : CString();
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::SetUpDownRanges(std::span<const int> ids, int nLower, int nUpper)
{
    for (int id : ids)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(nLower, nUpper);
}

bool CWnd::UpdateData(bool bSaveAndValidate)
{
    CNotifyLockout lockout(this);
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return false;
    }
    return true;
}

namespace {
const CWnd::ChildNotification* g_pCurrentNotification = nullptr;
} // namespace

const CWnd::ChildNotification* CWnd::GetCurrentNotification() { return g_pCurrentNotification; }

void CWnd::SendChildNotify(MsgKind kind, int id, int code, void* arg, LRESULT* result)
{
    if (m_nLockout > 0)
        return;
    const ChildNotification current{kind, id, code};
    const ChildNotification* outer = g_pCurrentNotification;
    g_pCurrentNotification = &current;
    struct Restore {
        const ChildNotification* outer;
        ~Restore() { g_pCurrentNotification = outer; }
    } restore{outer};
    if (kind == MsgKind::Notify && arg != nullptr) {
        auto* hdr = static_cast<NMHDR*>(arg);
        hdr->hwndFrom = GetDlgItem(id);
        hdr->idFrom = id;
        hdr->code = code;
    }
    OnCmdMsg(kind, id, code, arg, result);
}

namespace {
// The text a screen reader announces for a control: its own text, or the label a sighted user
// reads for it (on its left on the same line, else above it, else its group box's title).
QString labelFor(const DialogTemplate& tmpl, const DlgControl& c)
{
    const DlgControl* best = nullptr;
    int bestDistance = 0;
    const int midY = c.y + std::min(c.cy, 14) / 2;
    for (const DlgControl& l : tmpl.controls) {
        if (l.kind != CtlKind::Label || l.text == nullptr || *l.text == 0)
            continue;
        const int gap = c.x - (l.x + l.cx);
        if (gap >= -2 && gap <= 40 && midY >= l.y - 4 && midY <= l.y + l.cy + 4) {
            int d = c.x - (l.x + l.cx);
            if (best == nullptr || d < bestDistance) {
                best = &l;
                bestDistance = d;
            }
        }
    }
    if (best == nullptr) {
        for (const DlgControl& l : tmpl.controls) {
            if (l.kind != CtlKind::Label || l.text == nullptr || *l.text == 0)
                continue;
            bool above = l.y + l.cy <= c.y + 2 && c.y - (l.y + l.cy) < 16;
            bool overlaps = l.x < c.x + c.cx && l.x + l.cx > c.x;
            if (above && overlaps) {
                int d = c.y - (l.y + l.cy);
                if (best == nullptr || d < bestDistance) {
                    best = &l;
                    bestDistance = d;
                }
            }
        }
    }
    if (best == nullptr) {
        for (const DlgControl& g : tmpl.controls) {
            if (g.kind == CtlKind::GroupBox && c.x >= g.x && c.y >= g.y &&
                c.x + c.cx <= g.x + g.cx && c.y <= g.y + g.cy) {
                best = &g;
                break;
            }
        }
    }
    if (best == nullptr)
        return {};
    return QString::fromLatin1(best->text).remove(u'&');
}

std::unique_ptr<CWnd> handleFor(CtlKind kind)
{
    switch (kind) {
    case CtlKind::Edit:
        return std::make_unique<CEdit>();
    case CtlKind::ListView:
        return std::make_unique<CListCtrl>();
    case CtlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case CtlKind::PushButton:
    case CtlKind::CheckBox:
        return std::make_unique<CButton>();
    case CtlKind::UpDown:
        return std::make_unique<CSpinButtonCtrl>();
    default:
        return std::make_unique<CWnd>();
    }
}
} // namespace

void CWnd::CreateControls(const DialogTemplate& tmpl, QWidget* parent)
{
    CNotifyLockout lockout(this);
    const QFont font = DialogUnits::TemplateFont(tmpl);
    parent->setFont(font);
    const DialogUnits du(font);

    std::vector<QWidget*> created;
    for (const DlgControl& c : tmpl.controls) {
        const ControlSite site{this, c.id};
        const QString text = QString::fromLatin1(c.text != nullptr ? c.text : "");
        QRect rect = du.map(c.x, c.y, c.cx, c.cy);
        QWidget* w = nullptr;
        switch (c.kind) {
        case CtlKind::Label: {
            auto* l = new QLabel(text, parent);
            l->setTextFormat(Qt::PlainText);
            Qt::Alignment h = (c.style & SS_RIGHT)    ? Qt::AlignRight
                              : (c.style & SS_CENTER) ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
            l->setAlignment(h | Qt::AlignTop);
            l->setWordWrap(c.cy > 12);
            // A stand-in font may be wider than the template's: a one-line label grows to the
            // right rather than clip its text.
            if (!l->wordWrap() && !(c.style & (SS_RIGHT | SS_CENTER)))
                rect.setWidth(
                    std::max(rect.width(), QFontMetrics(font).horizontalAdvance(text) + 1));
            w = l;
            break;
        }
        case CtlKind::GroupBox: {
            auto* g = new GroupBoxWidget(text, parent);
            w = g;
            break;
        }
        case CtlKind::Edit:
            if (c.style & ES_MULTILINE) {
                auto* m = new MultiLineEdit(site, parent);
                m->setReadOnly((c.style & ES_READONLY) != 0);
                m->setVerticalScrollBarPolicy((c.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
                m->setTabChangesFocus(true);
                w = m;
            } else {
                auto* e = new EditBox(site, (c.style & ES_NUMBER) != 0, parent);
                e->setReadOnly((c.style & ES_READONLY) != 0);
                e->setFrame((c.style & ST_BORDER) != 0);
                w = e;
            }
            break;
        case CtlKind::UpDown: {
            auto* u = new UpDownButton(site, (c.style & UDS_WRAP) != 0, parent);
            auto* buddy = (c.style & UDS_AUTOBUDDY) && !created.empty()
                              ? qobject_cast<QLineEdit*>(created.back())
                              : nullptr;
            if (buddy != nullptr) {
                u->setBuddy(buddy, (c.style & UDS_ARROWKEYS) != 0);
                if (c.style & UDS_ALIGNRIGHT) {
                    // The up-down takes the right end of its buddy's rectangle.
                    QRect b = buddy->geometry();
                    int width = rect.width();
                    buddy->setGeometry(b.x(), b.y(), std::max(b.width() - width, 8), b.height());
                    rect = QRect(b.x() + b.width() - width, b.y(), width, b.height());
                }
            }
            w = u;
            break;
        }
        case CtlKind::ListView:
            w = new ListViewWidget(site, c.style, parent);
            break;
        case CtlKind::ComboBox: {
            auto* cb = new ComboBoxWidget(site, parent);
            int itemHeight = std::max(QFontMetrics(font).height() + 2, 1);
            cb->setMaxVisibleItems(std::max(rect.height() / itemHeight - 1, 1));
            rect.setHeight(cb->sizeHint().height());
            w = cb;
            break;
        }
        case CtlKind::PushButton: {
            auto* b = new PushButtonWidget(site, text, parent);
            b->setDefault((c.style & BS_DEFPUSHBUTTON) != 0);
            w = b;
            break;
        }
        case CtlKind::CheckBox:
            w = new CheckBoxWidget(site, text, parent);
            break;
        case CtlKind::Icon: {
            auto* l = new QLabel(parent);
            QIcon icon = AfxFindIcon(text.toInt());
            l->setPixmap(icon.pixmap(32, 32));
            rect.setSize(QSize(32, 32));
            w = l;
            break;
        }
        case CtlKind::Frame: {
            auto* f = new QFrame(parent);
            f->setFrameShape(c.cx <= 2 ? QFrame::VLine : c.cy <= 2 ? QFrame::HLine : QFrame::Box);
            f->setFrameShadow(QFrame::Sunken);
            if (c.cx <= 2)
                rect.setWidth(2);
            if (c.cy <= 2)
                rect.setHeight(2);
            w = f;
            break;
        }
        }
        w->setObjectName(QString::number(c.id));
        w->setGeometry(rect);
        bool focusable = c.kind == CtlKind::Edit || c.kind == CtlKind::ListView ||
                         c.kind == CtlKind::ComboBox || c.kind == CtlKind::PushButton ||
                         c.kind == CtlKind::CheckBox;
        if (focusable)
            w->setFocusPolicy((c.style & ST_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        else
            w->setFocusPolicy(Qt::NoFocus);
        if (c.style & ST_DISABLED)
            w->setEnabled(false);
        if (c.kind == CtlKind::Edit || c.kind == CtlKind::ListView || c.kind == CtlKind::ComboBox)
            w->setAccessibleName(labelFor(tmpl, c));
        else if (!text.isEmpty() && c.kind != CtlKind::Icon)
            w->setAccessibleName(QString(text).remove(u'&'));
        created.push_back(w);
        if (c.id != -1) {
            std::unique_ptr<CWnd> handle = handleFor(c.kind);
            handle->Attach(w);
            handle->m_nID = c.id;
            handle->m_pParentWnd = this;
            m_controls[c.id] = std::move(handle);
        }
    }
    for (const DlgComboItems& items : tmpl.comboItems)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(items.id)))
            for (const char* item : items.items)
                combo->AddString(CString(item));
}

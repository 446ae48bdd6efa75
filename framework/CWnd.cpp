// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <algorithm>
#include <functional>
#include <map>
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
        EditBox::SetTextFromCode(e, text.GetQString());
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
bool isNamedLabel(const DlgControl& l)
{
    return l.kind == CtlKind::Label && l.text != nullptr && *l.text != 0;
}

// A label's or title's text as announced: without its mnemonic and its closing colon.
QString spoken(const char* text)
{
    QString s = QString::fromLatin1(text).remove(u'&').trimmed();
    if (s.endsWith(u':'))
        s.chop(1);
    return s;
}

// The group box that holds control c, if any.
const DlgControl* groupOf(const DialogTemplate& tmpl, const DlgControl& c)
{
    for (const DlgControl& g : tmpl.controls)
        if (g.kind == CtlKind::GroupBox && &g != &c && c.x >= g.x && c.y >= g.y &&
            c.x + c.cx <= g.x + g.cx && c.y <= g.y + g.cy)
            return &g;
    return nullptr;
}

// The label a sighted user reads for a control: on its left on the same line (also across the
// other controls of a row that the label heads), else above it, else its group box; nullptr
// when there is none.
const DlgControl* labelFor(const DialogTemplate& tmpl, const DlgControl& c)
{
    const DlgControl* best = nullptr;
    int bestDistance = 0;
    const int midY = c.y + std::min(c.cy, 14) / 2;
    auto onLine = [midY](const DlgControl& l) { return midY >= l.y - 4 && midY <= l.y + l.cy + 4; };
    for (const DlgControl& l : tmpl.controls) {
        if (!isNamedLabel(l) || !onLine(l))
            continue;
        const int gap = c.x - (l.x + l.cx);
        if (gap < -2)
            continue;
        // Beyond a short gap the label still heads the row when a chain of controls, each
        // close to the one before, leads from it to this control.
        int reach = l.x + l.cx;
        for (bool grew = true; grew && c.x - reach > 40;) {
            grew = false;
            for (const DlgControl& o : tmpl.controls) {
                if (o.kind == CtlKind::Label || o.kind == CtlKind::GroupBox || !onLine(o) ||
                    o.x >= c.x || o.x - reach > 40 || o.x + o.cx <= reach)
                    continue;
                reach = o.x + o.cx;
                grew = true;
            }
        }
        const bool headsRow = c.x - reach <= 40;
        if (headsRow && (best == nullptr || gap < bestDistance)) {
            best = &l;
            bestDistance = gap;
        }
    }
    if (best == nullptr) {
        for (const DlgControl& l : tmpl.controls) {
            if (!isNamedLabel(l))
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
    return best != nullptr ? best : groupOf(tmpl, c);
}

// What a screen reader announces for each control of the template (empty for those it does
// not name). Names that would repeat in one window are told apart by their group box's title,
// then by their place among the rest: "Name (Identified)", "STR (2 of 2)".
std::vector<QString> accessibleNames(const DialogTemplate& tmpl)
{
    const std::span<const DlgControl> controls = tmpl.controls;
    std::vector<QString> names;
    for (const DlgControl& c : controls) {
        if (c.kind == CtlKind::Edit || c.kind == CtlKind::ListView || c.kind == CtlKind::ComboBox) {
            // Without a label, in a dialog, the dialog's caption says what the box holds.
            const DlgControl* label = labelFor(tmpl, c);
            names.push_back(label != nullptr          ? spoken(label->text)
                            : tmpl.caption != nullptr ? spoken(tmpl.caption)
                                                      : QString());
        } else if (c.kind != CtlKind::Icon && c.text != nullptr) {
            names.push_back(QString::fromLatin1(c.text).remove(u'&'));
        } else {
            names.push_back(QString());
        }
    }
    for (const DlgSpokenName& spokenName : tmpl.spokenNames)
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].id == spokenName.id)
                names[i] = QString::fromLatin1(spokenName.name);
    // Sets of controls with an id that share one name.
    auto repeated = [&] {
        std::map<QString, std::vector<std::size_t>> byName;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (controls[i].id != -1 && !names[i].isEmpty())
                byName[names[i]].push_back(i);
        std::vector<std::vector<std::size_t>> sets;
        for (auto& [name, members] : byName)
            if (members.size() > 1)
                sets.push_back(std::move(members));
        return sets;
    };
    for (const std::vector<std::size_t>& same : repeated()) {
        std::vector<QString> groups;
        for (std::size_t i : same) {
            const DlgControl* g = groupOf(tmpl, controls[i]);
            groups.push_back(g != nullptr && g->text != nullptr ? spoken(g->text) : QString());
        }
        // The group's title tells them apart only where the groups differ.
        if (std::adjacent_find(groups.begin(), groups.end(), std::not_equal_to<>()) == groups.end())
            continue;
        for (std::size_t k = 0; k < same.size(); ++k)
            if (!groups[k].isEmpty())
                names[same[k]] = QStringLiteral("%1 (%2)").arg(names[same[k]], groups[k]);
    }
    for (const std::vector<std::size_t>& same : repeated())
        for (std::size_t k = 0; k < same.size(); ++k)
            names[same[k]] =
                QStringLiteral("%1 (%2 of %3)").arg(names[same[k]]).arg(k + 1).arg(same.size());
    return names;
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
    const std::vector<QString> names = accessibleNames(tmpl);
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
                m->SetReadOnly((c.style & ES_READONLY) != 0);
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
                // Named after the box it steps, so that its arrows are told apart from others.
                if (!buddy->accessibleName().isEmpty())
                    u->setAccessibleName(QStringLiteral("%1 up-down").arg(buddy->accessibleName()));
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
        if (const QString& name = names[created.size()]; !name.isEmpty())
            w->setAccessibleName(name);
        created.push_back(w);
        if (c.id != -1) {
            std::unique_ptr<CWnd> handle = handleFor(c.kind);
            handle->Attach(w);
            handle->m_nID = c.id;
            handle->m_pParentWnd = this;
            m_controls[c.id] = std::move(handle);
        }
    }
    // Screen readers on this platform take a box's label from the label's buddy; the name
    // alone does not reach them for every kind of control.
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const DlgControl& c = tmpl.controls[i];
        if (c.kind != CtlKind::Edit && c.kind != CtlKind::ListView && c.kind != CtlKind::ComboBox)
            continue;
        const DlgControl* label = labelFor(tmpl, c);
        if (label == nullptr || label->kind != CtlKind::Label)
            continue;
        const auto at = static_cast<std::size_t>(label - tmpl.controls.data());
        if (auto* l = qobject_cast<QLabel*>(created[at]); l != nullptr && l->buddy() == nullptr)
            l->setBuddy(created[i]);
    }
    for (const DlgComboItems& items : tmpl.comboItems)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(items.id)))
            for (const char* item : items.items)
                combo->AddString(CString(item));
}

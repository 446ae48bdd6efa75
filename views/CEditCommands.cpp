// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CEditCommands.h"

#include "framework/AfxMessageBox.h"
#include "framework/AfxRes.h"
#include "framework/CCmdUI.h"
#include "framework/CFormView.h"
#include "framework/CFrameWnd.h"
#include "item/COrvandelDoc.h"
#include "views/CAbilityView.h"
#include "views/CStatsView.h"
#include "views/CTabCtrlView.h"
#include "views/FieldPlaces.h"
#include "views/RecordClipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>

IMPLEMENT_DYNAMIC(CEditCommands, CCmdTarget)

BEGIN_MESSAGE_MAP(CEditCommands, CCmdTarget)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
END_MESSAGE_MAP()

namespace {
// The controls of the two pages with record lists.
constexpr int kStatsEffectList = 1028;
constexpr int kStatsDeleteEffect = 1018;
constexpr int kAbilityList = 1029;
constexpr int kDeleteAbility = 1012;
constexpr int kAbilityEffectList = 1033;
constexpr int kDeleteAbilityEffect = 1035;
constexpr int kStatsTab = 3;
constexpr int kAbilitiesTab = 4;

void Click(CFormView* page, int id) { page->SendChildNotify(MsgKind::Command, id, BN_CLICKED); }

bool HasFocus(const CWnd* page, int id, const QWidget* focus)
{
    const CWnd* control = page->GetDlgItem(id);
    const QWidget* w = control != nullptr ? control->GetSafeHwnd() : nullptr;
    return w != nullptr && focus != nullptr && (w == focus || w->isAncestorOf(focus));
}

QString MenuText(const char* verb, const std::string& kind, const char* keys)
{
    QString text = QString::fromLatin1(verb);
    if (!kind.empty())
        text += u' ' + QString::fromStdString(kind);
    return text + u'\t' + QString::fromLatin1(keys);
}

// Ctrl+Z and the redo keys in one of the main window's edit boxes undo the item, not the
// box's text, also when there is nothing to undo: the box's own undo would write its old text
// back as a new change, and the history would no longer say what the user did.
class UndoKeysFilter : public QObject {
public:
    explicit UndoKeysFilter(CFrameWnd* frame) : m_frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == nullptr || edit->window() != m_frame->GetSafeHwnd())
            return false;
        const QKeySequence keys(static_cast<QKeyEvent*>(e)->keyCombination());
        for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
            QAction* action = m_frame->GetCommandAction(id);
            if (!action->shortcuts().contains(keys))
                continue;
            // Not claimed by the box, so the command's shortcut runs when it is enabled (its
            // state of now: this filter keeps the frame's own from refreshing it); the key that
            // reaches the box when it is not goes no further.
            if (e->type() == QEvent::ShortcutOverride)
                action->setEnabled(m_frame->IsCommandEnabled(id));
            e->ignore();
            return true;
        }
        return false;
    }

private:
    CFrameWnd* m_frame;
};
} // namespace

CEditCommands::CEditCommands(CFrameWnd* pFrame)
    : m_pFrame(pFrame), m_pShortcutFilter(std::make_unique<UndoKeysFilter>(pFrame))
{
    qApp->installEventFilter(m_pShortcutFilter.get());
    QObject::connect(qApp, &QApplication::focusChanged, m_pShortcutFilter.get(),
                     [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
}

namespace {
// The menu bar and its menus take the keyboard while they are open (and the bar after Escape)
// without being where the user works.
bool IsMenu(const QWidget* w)
{
    return qobject_cast<const QMenuBar*>(w) != nullptr || qobject_cast<const QMenu*>(w) != nullptr;
}
} // namespace

void CEditCommands::OnFocusChanged(QWidget* old, QWidget* now)
{
    if (now == nullptr || IsMenu(now))
        return;
    m_pLastFocus = now;
    // Leaving a box ends what was typed into it as one step.
    if (old != now && qobject_cast<QLineEdit*>(old) != nullptr)
        if (COrvandelDoc* doc = ItemDoc())
            doc->EndTyping();
}

QWidget* CEditCommands::FocusWidget() const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || IsMenu(focus))
        focus = m_pLastFocus.data();
    return focus;
}

QLineEdit* CEditCommands::FocusedEdit() const
{
    auto* edit = qobject_cast<QLineEdit*>(FocusWidget());
    if (edit == nullptr || edit->window() != m_pFrame->GetSafeHwnd())
        return nullptr;
    return edit;
}

CEditCommands::~CEditCommands() = default;

COrvandelDoc* CEditCommands::ItemDoc() const
{
    CDocument* doc = m_pFrame->GetActiveDocument();
    if (doc == nullptr || !doc->IsKindOf(RUNTIME_CLASS(COrvandelDoc)))
        return nullptr;
    return static_cast<COrvandelDoc*>(doc);
}

CFormView* CEditCommands::CurrentPage() const
{
    QMainWindow* w = m_pFrame->GetMainWindow();
    auto* tabs =
        w != nullptr ? dynamic_cast<CTabCtrlView*>(CView::FromWidget(w->centralWidget())) : nullptr;
    return tabs != nullptr ? dynamic_cast<CFormView*>(tabs->GetPage()) : nullptr;
}

CEditCommands::FocusedList CEditCommands::GetFocusedList() const
{
    CFormView* page = CurrentPage();
    const QWidget* focus = FocusWidget();
    if (page == nullptr || focus == nullptr || ItemDoc() == nullptr)
        return {};
    if (page->IsKindOf(RUNTIME_CLASS(CStatsView)) && HasFocus(page, kStatsEffectList, focus))
        return {ListKind::EquippedEffects, page};
    if (page->IsKindOf(RUNTIME_CLASS(CAbilityView))) {
        if (HasFocus(page, kAbilityEffectList, focus))
            return {ListKind::AbilityEffects, page};
        if (HasFocus(page, kAbilityList, focus))
            return {ListKind::Abilities, page};
    }
    return {};
}

int CEditCommands::CopyableRow(const FocusedList& list) const
{
    COrvandelDoc* doc = ItemDoc();
    switch (list.kind) {
    case ListKind::EquippedEffects: {
        const int j =
            static_cast<CStatsView*>(list.page)->m_listEffects.GetNextItem(-1, LVNI_SELECTED);
        return j < doc->GetEquippedEffectCount() ? j : -1;
    }
    case ListKind::AbilityEffects: {
        auto* page = static_cast<CAbilityView*>(list.page);
        const int i = page->m_nCurrentAbility;
        if (i < 0 || i >= doc->GetAbilityCount())
            return -1;
        const int j = page->m_listEffects.GetNextItem(-1, LVNI_SELECTED);
        return j < doc->GetAbilityEffectCount(i) ? j : -1;
    }
    case ListKind::Abilities: {
        // The highlighted row, which the arrow keys move without making it current.
        auto* page = static_cast<CAbilityView*>(list.page);
        int i = page->m_listAbilities.GetNextItem(-1, LVNI_SELECTED);
        if (i < 0)
            i = page->m_nCurrentAbility;
        return i < doc->GetAbilityCount() ? i : -1;
    }
    case ListKind::None:
        break;
    }
    return -1;
}

// Paste is offered wherever records of ours are on the clipboard; one that does not go where
// the focus is says why.
bool CEditCommands::CanPaste(const FocusedList& list) const
{
    switch (list.kind) {
    case ListKind::EquippedEffects:
    case ListKind::Abilities:
        return RecordClipboard::HasRecords();
    case ListKind::AbilityEffects: {
        const int i = static_cast<CAbilityView*>(list.page)->m_nCurrentAbility;
        return i >= 0 && i < ItemDoc()->GetAbilityCount() && RecordClipboard::HasRecords();
    }
    case ListKind::None:
        break;
    }
    return false;
}

bool CEditCommands::Copy(const FocusedList& list)
{
    COrvandelDoc* doc = ItemDoc();
    const int row = CopyableRow(list);
    if (doc == nullptr || row < 0)
        return false;
    switch (list.kind) {
    case ListKind::EquippedEffects:
        RecordClipboard::PutEffect(RecordBytes(doc->GetEquippedEffect(row)),
                                   "equippedEffects[" + std::to_string(row) + "]");
        return true;
    case ListKind::AbilityEffects: {
        const int i = static_cast<CAbilityView*>(list.page)->m_nCurrentAbility;
        RecordClipboard::PutEffect(RecordBytes(doc->GetAbilityEffect(i, row)),
                                   "abilities[" + std::to_string(i) + "].effects[" +
                                       std::to_string(row) + "]");
        return true;
    }
    case ListKind::Abilities:
        RecordClipboard::PutAbility(*doc, row);
        return true;
    case ListKind::None:
        break;
    }
    return false;
}

void CEditCommands::OnEditCopy()
{
    if (QLineEdit* edit = FocusedEdit()) {
        edit->copy();
        return;
    }
    Copy(GetFocusedList());
}

void CEditCommands::OnEditCut()
{
    if (QLineEdit* edit = FocusedEdit()) {
        edit->cut();
        return;
    }
    const FocusedList list = GetFocusedList();
    COrvandelDoc* doc = ItemDoc();
    const int row = CopyableRow(list);
    if (doc == nullptr || !Copy(list))
        return;
    const bool ability = list.kind == ListKind::Abilities;
    auto* abilities = ability ? static_cast<CAbilityView*>(list.page) : nullptr;
    if (abilities != nullptr && abilities->m_nCurrentAbility != row) {
        // Delete takes the current ability: the highlighted one becomes current first.
        NMHDR hdr;
        list.page->SendChildNotify(MsgKind::Notify, kAbilityList, NM_CLICK, &hdr);
        if (abilities->m_nCurrentAbility != row)
            return;
    }
    doc->BeginStep((ability                                 ? "Cut Ability "
                    : list.kind == ListKind::AbilityEffects ? "Cut Target Effect "
                                                            : "Cut Effect ") +
                   std::to_string(row));
    Click(list.page, list.kind == ListKind::EquippedEffects ? kStatsDeleteEffect
                     : ability                              ? kDeleteAbility
                                                            : kDeleteAbilityEffect);
    doc->EndStep();
}

void CEditCommands::OnEditPaste()
{
    if (QLineEdit* edit = FocusedEdit()) {
        edit->paste();
        return;
    }
    const FocusedList list = GetFocusedList();
    if (!CanPaste(list))
        return;
    const bool ability = list.kind == ListKind::Abilities;
    const std::vector<std::uint8_t> records =
        ability ? RecordClipboard::Ability() : RecordClipboard::Effects();
    if (records.empty()) {
        if (ability && RecordClipboard::HasEffects())
            AfxMessageBox(QStringLiteral("The clipboard holds effects, which go into an effect "
                                         "list, not into the list of abilities."));
        else if (!ability && RecordClipboard::HasAbility())
            AfxMessageBox(QStringLiteral("The clipboard holds an ability, which goes into the "
                                         "list of abilities, not into an effect list."));
        else
            AfxMessageBox(QStringLiteral("The records on the clipboard are damaged: their size "
                                         "is no whole number of records."));
        return;
    }
    Paste(list, records);
}

void CEditCommands::Paste(const FocusedList& list, const std::vector<std::uint8_t>& records)
{
    COrvandelDoc* doc = ItemDoc();
    if (doc == nullptr || records.empty())
        return;
    const bool ability = list.kind == ListKind::Abilities;
    const std::size_t effects = (records.size() - (ability ? kAbilitySize : 0)) / kEffectSize;
    // The ability whose effect list takes the records.
    const int current = list.kind == ListKind::AbilityEffects
                            ? static_cast<CAbilityView*>(list.page)->m_nCurrentAbility
                            : -1;
    RecordRef target;
    target.list = ability                                 ? RecordRef::List::Ability
                  : list.kind == ListKind::AbilityEffects ? RecordRef::List::AbilityEffect
                                                          : RecordRef::List::Equipped;
    target.ability = current;
    const int firstRow = ability ? doc->GetAbilityCount()
                         : list.kind == ListKind::AbilityEffects
                             ? doc->GetAbilityEffectCount(current)
                             : doc->GetEquippedEffectCount();
    const char* what = ability ? "Paste Ability "
                       : list.kind == ListKind::AbilityEffects
                           ? (effects == 1 ? "Paste Target Effect " : "Paste Target Effects ")
                           : (effects == 1 ? "Paste Effect " : "Paste Effects ");
    std::string name = what + std::to_string(firstRow);
    if (!ability && effects > 1)
        name += " to " + std::to_string(firstRow + static_cast<int>(effects) - 1);

    // All or nothing, in one go: the page fills its lists once, not once a record.
    const int at = doc->AppendRecords(target, records, name);
    if (at < 0) {
        AfxMessageBox(QStringLiteral("The item cannot hold the records on the clipboard: an item "
                                     "file has room for 65535 records in each list, and for "
                                     "65535 effects before an ability's own."));
        return;
    }
    Place place;
    if (ability) {
        place.ability = at;
    } else {
        place.ability = current;
        place.effect = at + static_cast<int>(effects) - 1;
    }
    RefreshPage(place);
}

void CEditCommands::OnEditUndo()
{
    COrvandelDoc* doc = ItemDoc();
    const ItemHistory::Step* step = nullptr;
    if (doc != nullptr && doc->Undo(&step))
        ShowChange(step);
}

void CEditCommands::OnEditRedo()
{
    COrvandelDoc* doc = ItemDoc();
    const ItemHistory::Step* step = nullptr;
    if (doc != nullptr && doc->Redo(&step))
        ShowChange(step);
}

void CEditCommands::ShowChange(const ItemHistory::Step* step)
{
    Place place;
    if (step != nullptr && !step->changes.empty()) {
        // The step's first change is the record it is about (a paste's new ability, a cut's
        // record, the field typed into).
        const ItemChange& change = step->changes.front();
        switch (change.ref.list) {
        case RecordRef::List::Header:
            place.tab = FieldPlaces::HeaderTab(change.offset);
            break;
        case RecordRef::List::Equipped:
            place.tab = kStatsTab;
            place.effect = change.ref.index;
            break;
        case RecordRef::List::Ability:
            place.tab = kAbilitiesTab;
            place.ability = change.ref.index;
            break;
        case RecordRef::List::AbilityEffect:
            place.tab = kAbilitiesTab;
            place.ability = change.ref.ability;
            place.effect = change.ref.index;
            break;
        }
    }
    // Bytes of an ability or its effects change none of the Abilities page's rows: reloading the
    // ability is enough, where filling the page again would rebuild every row of both lists.
    place.bytesOnly =
        step != nullptr && place.ability >= 0 &&
        std::all_of(step->changes.begin(), step->changes.end(),
                    [](const ItemChange& c) { return c.op == ItemChange::Op::Bytes; });
    RefreshPage(place);
}

void CEditCommands::RefreshPage(const Place& place)
{
    COrvandelDoc* doc = ItemDoc();
    CFormView* page = CurrentPage();
    int ability = -1;
    int effectRow = -1;
    if (auto* a = dynamic_cast<CAbilityView*>(page)) {
        ability = a->m_nCurrentAbility;
        effectRow = a->m_listEffects.GetNextItem(-1, LVNI_SELECTED);
    } else if (auto* s = dynamic_cast<CStatsView*>(page)) {
        effectRow = s->m_listEffects.GetNextItem(-1, LVNI_SELECTED);
    }

    QMainWindow* w = m_pFrame->GetMainWindow();
    auto* tabs =
        w != nullptr ? dynamic_cast<CTabCtrlView*>(CView::FromWidget(w->centralWidget())) : nullptr;
    if (tabs != nullptr && place.tab >= 0 && place.tab < tabs->GetTabCount() &&
        tabs->GetTabCtrl().GetCurSel() != place.tab) {
        // Another page: it reads the item as it is now when it is made.
        tabs->GetTabCtrl().SetCurSel(place.tab);
        tabs->OnSelChange(nullptr, nullptr);
        ability = -1;
        effectRow = -1;
    } else if (!place.bytesOnly || dynamic_cast<CAbilityView*>(page) == nullptr) {
        m_pFrame->InitialUpdateFrame(doc, false);
    }
    if (place.ability >= 0) {
        // Another ability's effect row means nothing on this one.
        if (place.effect >= 0 || place.ability != ability)
            effectRow = place.effect;
        ability = place.ability;
    } else if (place.effect >= 0) {
        effectRow = place.effect;
    }

    page = CurrentPage();
    if (auto* a = dynamic_cast<CAbilityView*>(page)) {
        // A record the step took out is not there to select: the page's first stays current.
        if ((ability > 0 || place.bytesOnly) && ability >= 0 && ability < doc->GetAbilityCount()) {
            a->m_listAbilities.SetItemState(ability, LVIS_SELECTED, LVIS_SELECTED);
            NMHDR hdr;
            a->SendChildNotify(MsgKind::Notify, kAbilityList, NM_CLICK, &hdr);
        }
        if (effectRow >= 0 && effectRow < a->m_listEffects.GetItemCount())
            a->m_listEffects.SetItemState(effectRow, LVIS_SELECTED, LVIS_SELECTED);
    } else if (auto* s = dynamic_cast<CStatsView*>(page)) {
        if (effectRow >= 0 && effectRow < s->m_listEffects.GetItemCount())
            s->m_listEffects.SetItemState(effectRow, LVIS_SELECTED, LVIS_SELECTED);
    }
}

void CEditCommands::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    COrvandelDoc* doc = ItemDoc();
    const bool can = doc != nullptr && doc->CanUndo();
    pCmdUI->Enable(can);
    pCmdUI->SetText(MenuText("&Undo", can ? doc->UndoKind() : std::string(), "Ctrl+Z"));
}

void CEditCommands::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    COrvandelDoc* doc = ItemDoc();
    const bool can = doc != nullptr && doc->CanRedo();
    pCmdUI->Enable(can);
    pCmdUI->SetText(MenuText("&Redo", can ? doc->RedoKind() : std::string(), "Ctrl+Y"));
}

// In an edit box the three commands are the box's, as the platform's edit menus are.
void CEditCommands::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    if (const QLineEdit* edit = FocusedEdit()) {
        pCmdUI->Enable(edit->hasSelectedText() && !edit->isReadOnly() &&
                       edit->echoMode() == QLineEdit::Normal);
        return;
    }
    pCmdUI->Enable(CopyableRow(GetFocusedList()) >= 0);
}

void CEditCommands::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    if (const QLineEdit* edit = FocusedEdit()) {
        pCmdUI->Enable(edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal);
        return;
    }
    pCmdUI->Enable(CopyableRow(GetFocusedList()) >= 0);
}

void CEditCommands::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    if (const QLineEdit* edit = FocusedEdit()) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        pCmdUI->Enable(!edit->isReadOnly() && data != nullptr && data->hasText());
        return;
    }
    pCmdUI->Enable(CanPaste(GetFocusedList()));
}

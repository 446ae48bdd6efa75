// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCmdTarget.h"
#include "item/ItemHistory.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CFormView;
class CFrameWnd;
class COrvandelDoc;
class QLineEdit;
class QObject;

// The Edit menu on the item: Undo and Redo through the document's history, showing the page and
// the record they changed; Cut, Copy and Paste of effects and abilities while the focus is in
// one of the pages' record lists (Cut through the pages' own Delete buttons, Paste straight into
// the item, then the page filled again), and of the text of an edit box that has the focus.
class CEditCommands : public CCmdTarget {
    DECLARE_DYNAMIC(CEditCommands)
public:
    explicit CEditCommands(CFrameWnd* pFrame);
    ~CEditCommands() override;
    CEditCommands(const CEditCommands&) = delete;
    CEditCommands& operator=(const CEditCommands&) = delete;

protected:
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    enum class ListKind { None, EquippedEffects, AbilityEffects, Abilities };
    // The record list that has the focus on the page shown, and that page.
    struct FocusedList {
        ListKind kind = ListKind::None;
        CFormView* page = nullptr;
    };

    void OnFocusChanged(QWidget* old, QWidget* now);
    // Where the user works: the focus, or while a menu has the keyboard, where it was before.
    QWidget* FocusWidget() const;
    // The main window's edit box with the focus, or none.
    QLineEdit* FocusedEdit() const;
    COrvandelDoc* ItemDoc() const;
    CFormView* CurrentPage() const;
    FocusedList GetFocusedList() const;
    // The row Copy would take from list (for the ability list, the current ability), or -1.
    int CopyableRow(const FocusedList& list) const;
    bool CanPaste(const FocusedList& list) const;
    bool Copy(const FocusedList& list);
    // Pastes records (effects of 48 bytes, or one ability with its effects) at the end of list
    // as one step, the last of them selected; a message when the item could not hold them.
    void Paste(const FocusedList& list, const std::vector<std::uint8_t>& records);
    // Where an undone or redone step shows: a tab, and an ability and effect row on it (-1 for
    // none).
    struct Place {
        int tab = -1;
        int ability = -1;
        int effect = -1;
        // The step changed bytes only: on the Abilities page the ability is reloaded alone.
        bool bytesOnly = false;
    };
    // After undo or redo: the page of the record or field that step changed, with that record
    // selected.
    void ShowChange(const ItemHistory::Step* step);
    // The page shows the item as after Open, on place's tab and record when given, else
    // keeping the current ability and effect row where they still exist.
    void RefreshPage(const Place& place);

    CFrameWnd* m_pFrame;
    std::unique_ptr<QObject> m_pShortcutFilter;
    QPointer<QWidget> m_pLastFocus;
};

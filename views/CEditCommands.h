#pragma once

#include "framework/CCmdTarget.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CFormView;
class CFrameWnd;
class COrvandelDoc;
class QObject;

// The Edit menu on the item: Undo and Redo through the document's history, refreshing the page
// on screen as Open does; Cut, Copy and Paste of effects and abilities while the focus is in
// one of the pages' record lists, done through the pages' own New and Delete buttons.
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

    COrvandelDoc* ItemDoc() const;
    CFormView* CurrentPage() const;
    FocusedList GetFocusedList() const;
    // The row Copy would take from list (for the ability list, the current ability), or -1.
    int CopyableRow(const FocusedList& list) const;
    bool CanPaste(const FocusedList& list) const;
    bool Copy(const FocusedList& list);
    // Pastes records (effects of 48 bytes, or one ability with its effects) at the end of list
    // as one step; nothing when the item could not hold them.
    void Paste(const FocusedList& list, const std::vector<std::uint8_t>& records);
    // Writes bytes into a record the page has just made, as part of the step.
    void Fill(std::uint8_t* record, const std::uint8_t* bytes, std::size_t size);
    // After undo or redo: the page shows the item as after Open, keeping the current ability
    // and effect row where they still exist.
    void RefreshPage();

    CFrameWnd* m_pFrame;
    std::unique_ptr<QObject> m_pShortcutFilter;
};

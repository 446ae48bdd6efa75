#pragma once

#include "framework/CWnd.h"
#include "framework/core/CDocument.h"
#include "item/COrvandelDoc.h"

#include <cstdint>
#include <cstring>

// The kind of undo step a change of a record's bytes makes, named after the notification that
// caused it, and whether the next such change joins it: characters typed into one box in a row
// are one step.
struct RecordChangeKind {
    const char* kind = "Change";
    int mergeKey = 0;

    static RecordChangeKind OfCurrentNotification()
    {
        const CWnd::ChildNotification* n = CWnd::GetCurrentNotification();
        if (n == nullptr)
            return {};
        if (n->kind == MsgKind::Command && n->code == EN_CHANGE)
            return {"Typing", n->id};
        if (n->code == CBN_SELENDOK || n->code == NM_CLICK)
            return {"Choice", 0};
        return {"Check", 0};
    }
};

// Records a record's change in the item's undo history when its bytes differ at the end of a
// scope from what they were at its start: a store, an add or a dialog that may or may not
// change the item. The history marks the document modified.
template <typename Record>
class RecordChangeGuard {
public:
    // kind names the step; without it the notification being handled names it.
    RecordChangeGuard(CDocument* pDoc, const Record& record, const char* kind = nullptr)
        : m_pDoc(pDoc), m_record(record),
          m_kind(kind != nullptr ? RecordChangeKind{kind, 0}
                                 : RecordChangeKind::OfCurrentNotification())
    {
        std::memcpy(m_before, &record, sizeof(Record));
    }
    ~RecordChangeGuard()
    {
        if (m_pDoc == nullptr || std::memcmp(m_before, &m_record, sizeof(Record)) == 0)
            return;
        if (m_pDoc->IsKindOf(RUNTIME_CLASS(COrvandelDoc)))
            static_cast<COrvandelDoc*>(m_pDoc)->RecordChanged(&m_record, m_before, sizeof(Record),
                                                              m_kind.kind, m_kind.mergeKey);
        else
            m_pDoc->SetModifiedFlag(true);
    }
    RecordChangeGuard(const RecordChangeGuard&) = delete;
    RecordChangeGuard& operator=(const RecordChangeGuard&) = delete;

private:
    CDocument* m_pDoc;
    const Record& m_record;
    RecordChangeKind m_kind;
    std::uint8_t m_before[sizeof(Record)];
};

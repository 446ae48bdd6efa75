// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWnd.h"
#include "framework/core/CDocument.h"
#include "item/COrvandelDoc.h"
#include "views/FieldPlaces.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// Whether the next change of a record's bytes joins this one: characters typed into one box in
// a row are one step (the box's control id is the key).
struct RecordChangeKind {
    const char* kind = nullptr; // given by the caller; else the changed field names the step
    int mergeKey = 0;

    static RecordChangeKind OfCurrentNotification()
    {
        const CWnd::ChildNotification* n = CWnd::GetCurrentNotification();
        if (n != nullptr && n->kind == MsgKind::Command && n->code == EN_CHANGE)
            return {nullptr, n->id};
        return {};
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
                                                              StepName(), m_kind.mergeKey);
        else
            m_pDoc->SetModifiedFlag(true);
    }
    RecordChangeGuard(const RecordChangeGuard&) = delete;
    RecordChangeGuard& operator=(const RecordChangeGuard&) = delete;

private:
    // The step is named after the field that holds the first changed byte ("Price").
    std::string StepName() const
    {
        if (m_kind.kind != nullptr)
            return m_kind.kind;
        const auto* now = reinterpret_cast<const std::uint8_t*>(&m_record);
        std::size_t first = 0;
        while (first < sizeof(Record) && now[first] == m_before[first])
            ++first;
        if constexpr (std::is_same_v<Record, ItemHeader>)
            return FieldPlaces::Caption(RecordKind::Header, first);
        else if constexpr (std::is_same_v<Record, ItemAbility>)
            return FieldPlaces::Caption(RecordKind::Ability, first);
        else
            return FieldPlaces::Caption(RecordKind::Effect, first);
    }

    CDocument* m_pDoc;
    const Record& m_record;
    RecordChangeKind m_kind;
    std::uint8_t m_before[sizeof(Record)];
};

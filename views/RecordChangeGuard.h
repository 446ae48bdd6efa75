#pragma once

#include "framework/core/CDocument.h"

#include <cstring>

// Marks the document modified when a record's bytes differ at the end of a scope from what
// they were at its start: a store, an add or a dialog that may or may not change the item.
template <typename Record>
class RecordChangeGuard {
public:
    RecordChangeGuard(CDocument* pDoc, const Record& record) : m_pDoc(pDoc), m_record(record)
    {
        std::memcpy(m_before, &record, sizeof(Record));
    }
    ~RecordChangeGuard()
    {
        if (m_pDoc != nullptr && std::memcmp(m_before, &m_record, sizeof(Record)) != 0)
            m_pDoc->SetModifiedFlag(true);
    }
    RecordChangeGuard(const RecordChangeGuard&) = delete;
    RecordChangeGuard& operator=(const RecordChangeGuard&) = delete;

private:
    CDocument* m_pDoc;
    const Record& m_record;
    unsigned char m_before[sizeof(Record)];
};

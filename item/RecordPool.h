#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

// Hands out zero-filled records of one type from blocks, so that an item of thousands of
// records makes a few allocations instead of one per record. A record keeps its address until
// it is given back; given-back records are reused, and Release frees the blocks once every
// record has been given back.
template <typename Record>
class RecordPool {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    Record* Allocate()
    {
        Record* r = nullptr;
        if (!m_free.empty()) {
            r = m_free.back();
            m_free.pop_back();
        } else {
            if (m_blocks.empty() || m_usedInLast == m_lastSize) {
                const std::size_t size = m_blocks.empty() ? kFirstBlock
                                                          : std::min(m_lastSize * 2, kLargestBlock);
                m_blocks.push_back(std::make_unique_for_overwrite<Record[]>(size));
                m_lastSize = size;
                m_usedInLast = 0;
            }
            r = &m_blocks.back()[m_usedInLast++];
        }
        std::memset(static_cast<void*>(r), 0, sizeof(Record));
        ++m_live;
        return r;
    }

    void Free(Record* r)
    {
        m_free.push_back(r);
        if (--m_live == 0)
            Release();
    }

    std::size_t LiveCount() const { return m_live; }

private:
    void Release()
    {
        m_blocks.clear();
        m_free.clear();
        m_free.shrink_to_fit();
        m_lastSize = 0;
        m_usedInLast = 0;
    }

    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = 4096;
    std::vector<std::unique_ptr<Record[]>> m_blocks;
    std::vector<Record*> m_free;
    std::size_t m_lastSize = 0;
    std::size_t m_usedInLast = 0;
    std::size_t m_live = 0;
};

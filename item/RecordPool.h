// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <new>
#include <type_traits>

// Hands out records of one type from blocks, so that an item of thousands of records makes a
// few allocations instead of one per record (and a small item none). A record keeps its address
// until it is given back; given-back records are reused, and the blocks are freed once every record
// has been given back.
template <typename Record>
class RecordPool {
    // What a given-back record holds in its first bytes: the next one of the free list.
    struct FreeLink {
        Record* next;
    };
    static_assert(std::is_trivially_copyable_v<Record>);
    static_assert(sizeof(Record) >= sizeof(FreeLink) && alignof(Record) == 1);

public:
    RecordPool() = default;
    ~RecordPool() { Release(); }
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A zero-filled record.
    Record* Allocate()
    {
        Record* r = m_free;
        if (r != nullptr)
            m_free = NextFree(r);
        else
            r = TakeFromBlocks(1);
        std::memset(static_cast<void*>(r), 0, sizeof(Record));
        ++m_live;
        return r;
    }

    // n records one after another in memory, so that a table of the file moves in one transfer.
    // Their bytes are left as they are: the caller fills every byte before the records are used.
    Record* AllocateRun(std::size_t n)
    {
        if (n == 0)
            return nullptr;
        Record* r = TakeFromBlocks(n);
        m_live += n;
        return r;
    }

    // Never allocates: the free list runs through the given-back records themselves, so that
    // emptying a document works even when memory has run out.
    void Free(Record* r) noexcept
    {
        SetNextFree(r, m_free);
        m_free = r;
        if (--m_live == 0)
            Release();
    }

    // Takes back every record at once, for owners that drop all of theirs together.
    void FreeAll() noexcept
    {
        m_live = 0;
        Release();
    }

    std::size_t LiveCount() const { return m_live; }

private:
    static Record* NextFree(const Record* r)
    {
        FreeLink link{};
        std::memcpy(static_cast<void*>(&link), static_cast<const void*>(r), sizeof link);
        return link.next;
    }
    static void SetNextFree(Record* r, Record* next)
    {
        const FreeLink link{next};
        std::memcpy(static_cast<void*>(r), static_cast<const void*>(&link), sizeof link);
    }

    // Each block on the heap is one allocation: a link to the block before it, then its records.
    struct Block {
        Block* previous;
    };
    static constexpr std::size_t kBlockHeader = sizeof(Block);

    Record* TakeFromBlocks(std::size_t n)
    {
        if (m_lastSize - m_usedInLast < n) {
            const std::size_t size = std::max(std::min(m_lastSize * 2, kLargestBlock), n);
            if (size > (SIZE_MAX - kBlockHeader) / sizeof(Record))
                throw std::bad_alloc();
            auto* block = static_cast<Block*>(::operator new(kBlockHeader + size * sizeof(Record)));
            block->previous = m_last;
            m_last = block;
            m_current = RecordsOf(block);
            m_lastSize = size;
            m_usedInLast = 0;
        }
        Record* r = m_current + m_usedInLast;
        m_usedInLast += n;
        return r;
    }

    static Record* RecordsOf(Block* block)
    {
        // Records have alignment 1, so they may start right after the link.
        return reinterpret_cast<Record*>(reinterpret_cast<unsigned char*>(block) + kBlockHeader);
    }

    void Release() noexcept
    {
        while (m_last != nullptr) {
            Block* previous = m_last->previous;
            ::operator delete(m_last);
            m_last = previous;
        }
        m_free = nullptr;
        m_current = InlineRecords();
        m_lastSize = kFirstBlock;
        m_usedInLast = 0;
    }

    Record* InlineRecords() { return reinterpret_cast<Record*>(m_inline); }

    static constexpr std::size_t kFirstBlock = 64;
    static constexpr std::size_t kLargestBlock = 4096;
    // The first records live in the pool itself, so that a small item (nearly every real one)
    // needs no block at all.
    unsigned char m_inline[kFirstBlock * sizeof(Record)];
    Block* m_last = nullptr; // the newest block on the heap
    Record* m_current = InlineRecords();
    Record* m_free = nullptr;
    std::size_t m_lastSize = kFirstBlock;
    std::size_t m_usedInLast = 0;
    std::size_t m_live = 0;
};

// Calls f(first, count) for each run of records that lie one after another in memory, in list
// order, so that a writer moves each run in one transfer.
template <typename Record, typename F>
void ForEachRun(Record* const* records, std::size_t n, F f)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && records[j] == records[j - 1] + 1)
            ++j;
        f(records[i], j - i);
        i = j;
    }
}

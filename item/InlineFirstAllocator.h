// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

// Room for up to N elements inside the object that owns a container, lent to one allocation at
// a time, so that the lists of a small item cost no heap allocation.
template <typename T, std::size_t N>
struct InlineArena {
    alignas(T) unsigned char bytes[sizeof(T[N])];
    bool taken = false;
};

// An allocator that takes its arena's room when that is free and large enough, else the heap.
// Containers that share an arena compare equal; the arena goes with a container on a move or a
// swap, so that it always frees its room into the arena it came from.
template <typename T, std::size_t N>
class InlineFirstAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;
    template <typename U>
    struct rebind {
        using other = InlineFirstAllocator<U, N>;
    };

    explicit InlineFirstAllocator(InlineArena<T, N>* arena) noexcept : m_arena(arena) {}
    // Another element type never shares the arena.
    template <typename U>
    explicit InlineFirstAllocator(const InlineFirstAllocator<U, N>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (m_arena != nullptr && !m_arena->taken && n <= N) {
            m_arena->taken = true;
            return reinterpret_cast<T*>(m_arena->bytes);
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (m_arena != nullptr && p == reinterpret_cast<T*>(m_arena->bytes))
            m_arena->taken = false;
        else
            std::allocator<T>().deallocate(p, n);
    }

    friend bool operator==(const InlineFirstAllocator& a, const InlineFirstAllocator& b) noexcept
    {
        return a.m_arena == b.m_arena;
    }

private:
    InlineArena<T, N>* m_arena = nullptr;
};

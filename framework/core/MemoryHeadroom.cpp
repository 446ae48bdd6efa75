// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/core/MemoryHeadroom.h"

#include <new>
#include <sys/mman.h>

bool MemoryHeadroom::Available(std::size_t bytes)
{
    // A writable private mapping counts against the address space and data limits as the
    // allocator's own would; it is never touched, so it costs no memory.
    void* probe = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    ::munmap(probe, bytes);
    return true;
}

void MemoryHeadroom::Require(std::size_t bytes)
{
    if (!Available(bytes + kToolkitMargin))
        throw std::bad_alloc();
}

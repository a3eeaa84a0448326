// Replaces the global allocation functions (operator new/delete and the C
// allocator) with ones that count calls made while the calling thread has
// counting switched on, then forward to glibc's allocator.
#include "AllocationHooks.h"

#include <atomic>
#include <cstdlib>
#include <new>

// These are glibc's own allocator entry points; the replacements below forward to them so that
// they never call back into themselves.
extern "C"
{
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void* __libc_memalign(size_t, size_t);
    void __libc_free(void*);
}

namespace
{
// Counting is per thread, so only the thread holding a CountingScope is counted. The two counters
// are atomics shared across threads, but only counting threads change them.
thread_local bool counting = false;
std::atomic<long> allocationCount{0};
std::atomic<long> releaseCount{0};

void noteAllocation()
{
    if (counting)
        allocationCount.fetch_add(1, std::memory_order_relaxed);
}

// Null is skipped, so free(nullptr) and deleting a null pointer add nothing to the release count.
void noteRelease(void* p)
{
    if (counting && p != nullptr)
        releaseCount.fetch_add(1, std::memory_order_relaxed);
}

// A throwing operator new must return a distinct non-null pointer even for size 0, hence the
// 1-byte request; on failure it throws bad_alloc.
void* allocateOrThrow(size_t size)
{
    noteAllocation();
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow(size_t size, std::align_val_t alignment)
{
    noteAllocation();
    // memalign takes the alignment first, and align_val_t is passed as its plain size_t value.
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace AllocationHooks
{
// The counters are zeroed before counting starts, so each scope sees only its own calls. A second
// scope on the same thread restarts the counts, and its destructor switches counting off for the
// outer scope too.
CountingScope::CountingScope()
{
    allocationCount = 0;
    releaseCount = 0;
    counting = true;
}

CountingScope::~CountingScope()
{
    counting = false;
}

long CountingScope::allocations() const
{
    return allocationCount.load();
}

long CountingScope::releases() const
{
    return releaseCount.load();
}
} // namespace AllocationHooks

extern "C"
{
    // Each C allocator call counts as exactly one allocation; realloc counts as one allocation and
    // no release, whatever it is given.
    void* malloc(size_t size)
    {
        noteAllocation();
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc(count, size);
    }

    void* realloc(void* p, size_t size)
    {
        noteAllocation();
        return __libc_realloc(p, size);
    }

    void* memalign(size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** out, size_t alignment, size_t size)
    {
        noteAllocation();
        void* p = __libc_memalign(alignment, size);
        // On failure, posix_memalign reports the error through its return value and leaves *out
        // untouched.
        if (p == nullptr)
            return 12; // ENOMEM
        *out = p;
        return 0;
    }

    // This is the single release path: every operator delete below forwards here, so each non-null
    // delete counts once.
    void free(void* p)
    {
        noteRelease(p);
        __libc_free(p);
    }
}

// The throwing forms share allocateOrThrow, while the nothrow forms repeat its body but return
// null instead of throwing.
void* operator new(size_t size)
{
    return allocateOrThrow(size);
}
void* operator new[](size_t size)
{
    return allocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size);
}

// Size and alignment are ignored because glibc's free accepts memory from both malloc and
// memalign.
void operator delete(void* p) noexcept
{
    free(p);
}
void operator delete[](void* p) noexcept
{
    free(p);
}
void operator delete(void* p, size_t) noexcept
{
    free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    free(p);
}

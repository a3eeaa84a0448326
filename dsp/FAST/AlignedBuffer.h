#pragma once

// Aligned, zero-initialised heap arrays for the DSP layer (in place of IPP's
// ippsMalloc_32f / ippMalloc). Allocation happens only at construction; the
// buffer never resizes, so nothing here allocates on the audio path.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace FAST
{

// Alignment of every FAST allocation: a cache line, enough for AVX-512 loads.
constexpr std::size_t kAlignment = 64;

// Raw aligned allocation of `bytes` (rounded up to a whole number of cache
// lines, at least one), zero-filled. Never returns null (throws std::bad_alloc).
inline void* alignedAllocate(std::size_t bytes)
{
    const std::size_t rounded = ((bytes + kAlignment - 1) / kAlignment) * kAlignment;
    const std::size_t size = rounded == 0 ? kAlignment : rounded;
    void* p = ::operator new (size, std::align_val_t{kAlignment});
    std::memset(p, 0, size);
    return p;
}

inline void alignedFree(void* p) noexcept
{
    if (p != nullptr)
        ::operator delete (p, std::align_val_t{kAlignment});
}

// A fixed-size array of trivially copyable values, aligned to kAlignment and
// zeroed at construction. Move-only.
template <typename T> class AlignedBuffer
{
    static_assert(std::is_trivially_copyable<T>::value, "AlignedBuffer holds plain values only");

  public:
    AlignedBuffer() noexcept = default;

    explicit AlignedBuffer(std::size_t count)
        : ptr(count > 0 ? static_cast<T*>(alignedAllocate(count * sizeof(T))) : nullptr), count(count)
    {
    }

    ~AlignedBuffer() { alignedFree(ptr); }

    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;

    AlignedBuffer(AlignedBuffer&& other) noexcept
        : ptr(std::exchange(other.ptr, nullptr)), count(std::exchange(other.count, 0))
    {
    }

    AlignedBuffer& operator=(AlignedBuffer&& other) noexcept
    {
        if (this != &other)
        {
            alignedFree(ptr);
            ptr = std::exchange(other.ptr, nullptr);
            count = std::exchange(other.count, 0);
        }
        return *this;
    }

    T* data() noexcept { return ptr; }
    const T* data() const noexcept { return ptr; }
    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

    T& operator[](std::size_t i) noexcept { return ptr[i]; }
    const T& operator[](std::size_t i) const noexcept { return ptr[i]; }

    T* begin() noexcept { return ptr; }
    T* end() noexcept { return ptr + count; }
    const T* begin() const noexcept { return ptr; }
    const T* end() const noexcept { return ptr + count; }

    // Sets every element to zero bits (0.0f for floats).
    void clear() noexcept
    {
        if (ptr != nullptr)
            std::memset(static_cast<void*>(ptr), 0, count * sizeof(T));
    }

  private:
    T* ptr = nullptr;
    std::size_t count = 0;
};

} // namespace FAST

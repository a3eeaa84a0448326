/*
 * Copies, sums and zeroes wrapping spans of a fixed float vector. Each operation splits a span at
 * the end of the vector into a head from the index and a tail from slot 0. read is copyAt then
 * consume, and overlapAdd is addAt then advanceWrite. Each span length must be at most size.
 */
#include "dsp/PVOC/RingBuffer.h"

#include <algorithm>
#include <cstddef>

namespace PVOC
{
namespace
{
// First part of a wrapping span of count samples from index, up to the end.
int firstPart(int index, int count, int size)
{
    // Example: size 8, index 6, count 5 gives a head of 2 and a tail of 3.
    return index + count > size ? size - index : count;
}

// One subtraction wraps because count is at most size; the example above ends at index 3.
int advanced(int index, int count, int size)
{
    index += count;
    return index >= size ? index - size : index;
}
} // namespace

RingBuffer::RingBuffer(unsigned size_) : data(size_, 0.0f), size(static_cast<int>(size_)) {}

void RingBuffer::write(const float* src, unsigned n)
{
    const int count = static_cast<int>(n);
    const int head = firstPart(writeIndex, count, size);
    std::copy(src, src + head, data.data() + writeIndex);
    std::copy(src + head, src + count, data.data());
    writeIndex = advanced(writeIndex, count, size);
}

void RingBuffer::read(float* dst, unsigned n, unsigned consumed)
{
    copyAt(readIndex, dst, n);
    consume(consumed);
}

void RingBuffer::copyAt(int index, float* dst, unsigned n) const
{
    const int count = static_cast<int>(n);
    const int head = firstPart(index, count, size);
    const float* d = data.data();
    std::copy(d + index, d + index + head, dst);
    std::copy(d, d + (count - head), dst + head);
}

void RingBuffer::consume(unsigned count)
{
    const int used = static_cast<int>(count);
    // Zeroed slots mean that a later addAt over them sums onto silence rather than onto old data.
    if (clearOnRead && used > 0)
    {
        const int clearHead = firstPart(readIndex, used, size);
        std::fill(data.data() + readIndex, data.data() + readIndex + clearHead, 0.0f);
        std::fill(data.data(), data.data() + (used - clearHead), 0.0f);
    }
    readIndex = advanced(readIndex, used, size);
}

int RingBuffer::available() const
{
    // Equal indices read as 0, so a full ring cannot be told from an empty one. Example: write 2,
    // read 6, size 8 gives 4.
    return writeIndex < readIndex ? writeIndex - readIndex + size : writeIndex - readIndex;
}

void RingBuffer::overlapAdd(const float* src, unsigned n, unsigned advance)
{
    addAt(writeIndex, src, n);
    advanceWrite(advance);
}

void RingBuffer::addAt(int index, const float* src, unsigned n)
{
    const int count = static_cast<int>(n);
    const int head = firstPart(index, count, size);
    float* d = data.data() + index;
    for (int i = 0; i < head; ++i)
        d[i] += src[i];
    // The tail of the span restarts at slot 0, offset by the head length.
    for (int i = head; i < count; ++i)
        data[static_cast<std::size_t>(i - head)] += src[i];
}

void RingBuffer::advanceWrite(unsigned advance)
{
    writeIndex = advanced(writeIndex, static_cast<int>(advance), size);
}

} // namespace PVOC

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the bit-exact reference keeps of one render: per channel and per chunk
// of frames a 64-bit digest of the float bits (identity of every sample) and
// the sum of squares (to bound how far a render with reordered sums strays),
// plus the raw samples of slices spread over the render, from its first
// frames to its last, where a difference can be located and measured sample
// by sample.
struct RenderRecord
{
    static constexpr int kChunkFrames = 2048;
    static constexpr int kSlices = 16;
    static constexpr int kSliceFrames = 128;

    int channels = 0;
    long long frames = 0;
    std::vector<std::vector<std::uint64_t>> chunkDigests; // [channel][chunk]
    std::vector<std::vector<double>> chunkSquares;        // [channel][chunk]
    std::vector<std::vector<float>> kept;                 // [channel], at keptFrames()

    // From a whole render, one vector of samples per channel (equal lengths).
    static RenderRecord of(const std::vector<std::vector<float>>& render);

    // The frames whose samples are kept, ascending.
    std::vector<long long> keptFrames() const;
    // One digest of every sample of every channel.
    std::uint64_t digest() const;
    // Root mean square of one channel over the whole render.
    double rms(int channel) const;

    // Little-endian binary file; false when it cannot be written.
    bool write(const std::string& path) const;
    // False when the file is missing or malformed.
    bool read(const std::string& path);
};

// How a render is allowed to differ from its reference.
enum class Tolerance
{
    Exact,        // every float bit of every sample
    ReorderedSum, // floating-point sums in another order: within -120 dB of the render's RMS
    SameSound     // any kernel path's rounding: every sample within -100 dB of the compared span's RMS
};

// Empty when the render passes; otherwise where it first differs and by how much.
std::string compareRenders(const RenderRecord& reference, const RenderRecord& rendered, Tolerance tolerance);

// The same for a reference kept as raw samples: the last frames of each
// channel of a render, [channel][frame], compared sample by sample.
std::string compareTails(const std::vector<std::vector<float>>& reference,
                         const std::vector<std::vector<float>>& rendered, Tolerance tolerance);

/*
 * Builds, stores and compares compact fingerprints of a render. of() cuts each channel into
 * kChunkFrames-frame chunks, keeping for each an FNV-1a digest of the samples' float bits and
 * their sum of squares, plus the raw samples at keptFrames(). write() and read() carry this
 * through a binary file: a tag, the channel and frame counts, then per channel its chunk digests
 * and squares interleaved, followed by its kept samples. compareRenders first uses the digests to
 * find the earliest differing chunk, then the kept samples to locate and measure the difference,
 * and decides by the tolerance; compareTails does the same sample by sample for raw spans.
 */
#include "RenderRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace
{
// Eight-byte tag that opens every file; read() refuses a file whose first eight bytes differ.
constexpr char kMagic[8] = {'V', 'R', 'N', 'K', 'R', 'E', 'F', '1'};
// -120 dB as an amplitude ratio.
constexpr double kReorderedLimit = 1e-6;

// FNV-1a, 64 bits, over little-endian bytes.
struct Fnv
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Feeds the lowest `bytes` bytes of value, lowest first, by shifting, so the digest does not
    // depend on host byte order: a float's bits go in as 4 bytes, a chunk digest as 8.
    void add(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
        {
            h ^= (value >> (8 * i)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
};

// Compares bit patterns rather than values, so +0 and -0 differ and a NaN matches an identical
// NaN.
std::uint32_t bitsOf(float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Writes the value's bytes as they sit in memory, so the file's byte order is the host's.
template <typename T> void put(std::ostream& out, T value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// True only if all sizeof(T) bytes arrived; a short file leaves the stream failed, and every later
// read then fails too.
template <typename T> bool get(std::istream& in, T& value)
{
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

// The floor at 1e-30 turns a zero ratio into -600 dB instead of -infinity.
double toDb(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-30));
}

// Sixteen zero-padded hex digits, so 0xff prints as 00000000000000ff.
std::string hex(std::uint64_t value)
{
    std::ostringstream s;
    s << std::hex << std::setw(16) << std::setfill('0') << value;
    return s.str();
}

// Ceiling division: 40000 frames give 20 chunks, the last holding 40000 - 19 * 2048 = 1088 frames;
// 0 frames give 0.
long long chunkCount(long long frames)
{
    return (frames + RenderRecord::kChunkFrames - 1) / RenderRecord::kChunkFrames;
}
} // namespace

// The frame count comes from channel 0, and every channel is indexed at the same kept frames, so
// all channels must be at least that long.
RenderRecord RenderRecord::of(const std::vector<std::vector<float>>& render)
{
    RenderRecord r;
    r.channels = static_cast<int>(render.size());
    r.frames = render.empty() ? 0 : static_cast<long long>(render[0].size());
    const auto keptFrames = r.keptFrames();
    for (const auto& samples : render)
    {
        std::vector<std::uint64_t> digests;
        std::vector<double> squares;
        // The last chunk may be short; its digest and sum cover only the frames it has.
        for (size_t first = 0; first < samples.size(); first += kChunkFrames)
        {
            Fnv fnv;
            double sum = 0.0;
            for (size_t i = first; i < std::min(samples.size(), first + kChunkFrames); ++i)
            {
                fnv.add(bitsOf(samples[i]), 4);
                sum += static_cast<double>(samples[i]) * samples[i];
            }
            digests.push_back(fnv.h);
            squares.push_back(sum);
        }
        r.chunkDigests.push_back(std::move(digests));
        r.chunkSquares.push_back(std::move(squares));
        std::vector<float> kept;
        for (const auto i : keptFrames)
            kept.push_back(samples[static_cast<size_t>(i)]);
        r.kept.push_back(std::move(kept));
    }
    return r;
}

// Up to kSlices * kSliceFrames = 2048 frames every frame is kept; beyond that, 16 slices of 128
// frames are spread evenly from frame 0 to the very end.
std::vector<long long> RenderRecord::keptFrames() const
{
    std::vector<long long> list;
    const long long all = static_cast<long long>(kSlices) * kSliceFrames;
    if (frames <= all)
    {
        for (long long i = 0; i < frames; ++i)
            list.push_back(i);
        return list;
    }
    for (long long k = 0; k < kSlices; ++k)
    {
        // For 40000 frames the starts are k * 39872 / 15, so 0, 2658, 5316 … 39872, and the last
        // slice ends exactly at frame 39999; past 2048 frames the spacing exceeds 128, so the
        // slices never overlap and the list stays ascending.
        const long long start = k * (frames - kSliceFrames) / (kSlices - 1);
        for (long long i = start; i < start + kSliceFrames; ++i)
            list.push_back(i);
    }
    return list;
}

// Hashes the chunk digests channel by channel, so a change to any bit of any sample changes it
// (barring collisions).
std::uint64_t RenderRecord::digest() const
{
    Fnv fnv;
    for (const auto& digests : chunkDigests)
        for (const auto d : digests)
            fnv.add(d, 8);
    return fnv.h;
}

// The chunk sums add up to the channel's whole sum of squares; an empty render returns 0 instead
// of dividing by zero.
double RenderRecord::rms(int channel) const
{
    double sum = 0.0;
    for (const auto s : chunkSquares[static_cast<size_t>(channel)])
        sum += s;
    return frames > 0 ? std::sqrt(sum / static_cast<double>(frames)) : 0.0;
}

// Expects chunkDigests, chunkSquares and kept to hold `channels` entries each, as of() and read()
// leave them.
bool RenderRecord::write(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(kMagic, sizeof kMagic);
    put<std::int32_t>(out, channels);
    put<std::int64_t>(out, frames);
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto c = static_cast<size_t>(ch);
        for (size_t k = 0; k < chunkDigests[c].size(); ++k)
        {
            put(out, chunkDigests[c][k]);
            put(out, chunkSquares[c][k]);
        }
        out.write(reinterpret_cast<const char*>(kept[c].data()),
                  static_cast<std::streamsize>(kept[c].size() * sizeof(float)));
    }
    // A failed write sets the stream state and it stays set, so one good() check covers every
    // write.
    return out.good();
}

bool RenderRecord::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char magic[sizeof kMagic];
    std::int32_t ch32 = 0;
    std::int64_t frames64 = 0;
    // The checks stop at the first failure; limiting the header to 1 or 2 channels and at most
    // 2^24 frames bounds what is allocated below.
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !get(in, ch32) ||
        !get(in, frames64) || ch32 < 1 || ch32 > 2 || frames64 < 0 || frames64 > (1LL << 24))
        return false;
    channels = ch32;
    frames = frames64;
    // Chunk and kept counts are not stored but derived from the frame count, so the file must
    // match the layout write() produces exactly.
    const auto chunks = static_cast<size_t>(chunkCount(frames));
    // keptFrames() reads `frames`, so the counts must be assigned before this call.
    const auto keptLength = keptFrames().size();
    chunkDigests.assign(static_cast<size_t>(channels), std::vector<std::uint64_t>(chunks));
    chunkSquares.assign(static_cast<size_t>(channels), std::vector<double>(chunks));
    kept.assign(static_cast<size_t>(channels), std::vector<float>(keptLength));
    for (size_t c = 0; c < static_cast<size_t>(channels); ++c)
    {
        for (size_t k = 0; k < chunks; ++k)
            if (!get(in, chunkDigests[c][k]) || !get(in, chunkSquares[c][k]))
                return false;
        if (!in.read(reinterpret_cast<char*>(kept[c].data()), static_cast<std::streamsize>(keptLength * sizeof(float))))
            return false;
    }
    // A trailing byte makes the file malformed; on any failure the members may be left partly
    // filled.
    return in.peek() == std::char_traits<char>::eof();
}

std::string compareRenders(const RenderRecord& reference, const RenderRecord& rendered, Tolerance tolerance)
{
    std::ostringstream report;
    // Different shapes are reported at once, since chunk and kept indices would not line up.
    if (reference.channels != rendered.channels || reference.frames != rendered.frames)
    {
        report << "rendered " << rendered.channels << " channels of " << rendered.frames << " frames, reference "
               << reference.channels << " of " << reference.frames;
        return report.str();
    }

    // Earliest chunk that differs, in any channel, and the worst change of a
    // chunk's RMS relative to its channel's RMS.
    long long firstChunk = -1;
    int firstChunkChannel = 0;
    double worstChunkRms = 0.0;
    const auto chunks = static_cast<size_t>(chunkCount(reference.frames));
    // Every chunk is scanned even after the first difference, because worstChunkRms must see them
    // all.
    for (size_t k = 0; k < chunks; ++k)
        for (int ch = 0; ch < reference.channels; ++ch)
        {
            const auto c = static_cast<size_t>(ch);
            if (firstChunk < 0 && reference.chunkDigests[c][k] != rendered.chunkDigests[c][k])
            {
                firstChunk = static_cast<long long>(k);
                firstChunkChannel = ch;
            }
            // n is the chunk's real length, so a short last chunk's RMS is not diluted: with 40000
            // frames chunk 19 uses n = 1088.
            const double n = static_cast<double>(std::min<long long>(
                RenderRecord::kChunkFrames, reference.frames - static_cast<long long>(k) * RenderRecord::kChunkFrames));
            const double change =
                std::fabs(std::sqrt(rendered.chunkSquares[c][k] / n) - std::sqrt(reference.chunkSquares[c][k] / n));
            worstChunkRms = std::max(worstChunkRms, change / std::max(reference.rms(ch), 1e-30));
        }
    // Identical digests everywhere pass under every tolerance and skip the sample checks.
    if (firstChunk < 0)
        return {};

    // Sample by sample where the raw samples are kept.
    long long firstFrame = -1;
    int firstFrameChannel = 0;
    double worstKept = 0.0;
    const auto keptFrames = reference.keptFrames();
    for (size_t i = 0; i < keptFrames.size(); ++i)
        for (int ch = 0; ch < reference.channels; ++ch)
        {
            const auto c = static_cast<size_t>(ch);
            const float a = reference.kept[c][i], b = rendered.kept[c][i];
            if (firstFrame < 0 && bitsOf(a) != bitsOf(b))
            {
                firstFrame = keptFrames[i];
                firstFrameChannel = ch;
            }
            const double deviation = std::fabs(static_cast<double>(a) - b) / std::max(reference.rms(ch), 1e-30);
            // std::max would keep the old value against a NaN, so a NaN deviation is counted as
            // 1e30 to make it fail.
            worstKept = std::max(worstKept, std::isnan(deviation) ? 1e30 : deviation);
        }

    // Once a digest differs only ReorderedSum can pass, and only if both kept samples and chunk
    // RMS stay within 1e-6.
    const bool within = worstKept <= kReorderedLimit && worstChunkRms <= kReorderedLimit;
    if (tolerance == Tolerance::ReorderedSum && within)
        return {};

    report << "digest " << hex(rendered.digest()) << ", reference " << hex(reference.digest())
           << "; first difference in channel " << firstChunkChannel << ", frames ["
           << firstChunk * RenderRecord::kChunkFrames << ", "
           << std::min(reference.frames, (firstChunk + 1) * RenderRecord::kChunkFrames) << ")";
    // firstFrame stays -1 when every difference lies outside the kept slices.
    if (firstFrame >= 0)
        report << "; of the kept frames the first differing sample is frame " << firstFrame << ", channel "
               << firstFrameChannel << ", and the largest deviation is " << toDb(worstKept)
               << " dB of the render's RMS";
    else
        report << "; the kept frames are identical";
    report << "; largest change of a chunk's RMS " << toDb(worstChunkRms) << " dB"
           << (tolerance == Tolerance::ReorderedSum ? " (limit -120 dB)" : "");
    return report.str();
}

std::string compareTails(const std::vector<std::vector<float>>& reference,
                         const std::vector<std::vector<float>>& rendered, Tolerance tolerance)
{
    std::ostringstream report;
    if (reference.size() != rendered.size())
    {
        report << "rendered " << rendered.size() << " channels, reference " << reference.size();
        return report.str();
    }
    // SameSound allows 10^(-100/20) = 1e-5 of the span's RMS, ReorderedSum 1e-6 and Exact nothing.
    const double limit = tolerance == Tolerance::SameSound      ? std::pow(10.0, -100.0 / 20.0)
                         : tolerance == Tolerance::ReorderedSum ? kReorderedLimit
                                                                : 0.0;
    for (size_t ch = 0; ch < reference.size(); ++ch)
    {
        const auto& a = reference[ch];
        const auto& b = rendered[ch];
        // An empty channel is reported as a mismatch, since it has no RMS to measure against.
        if (a.size() != b.size() || a.empty())
        {
            report << "channel " << ch << ": rendered " << b.size() << " frames, reference " << a.size();
            return report.str();
        }
        double power = 0.0;
        for (const float v : a)
            power += static_cast<double>(v) * v;
        const double rms = std::sqrt(power / static_cast<double>(a.size()));
        long long first = -1;
        double worst = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (first < 0 && bitsOf(a[i]) != bitsOf(b[i]))
                first = static_cast<long long>(i);
            const double deviation = std::fabs(static_cast<double>(a[i]) - b[i]) / std::max(rms, 1e-30);
            worst = std::max(worst, std::isnan(deviation) ? 1e30 : deviation);
        }
        // A channel is reported only if some bits differ and, except under Exact, the worst
        // deviation exceeds the limit; reports for several channels accumulate, and an empty
        // result means a pass.
        if (first >= 0 && (tolerance == Tolerance::Exact || worst > limit))
            report << "channel " << ch << ": first differing sample " << first << " of the last " << a.size()
                   << ", largest deviation " << toDb(worst) << " dB of the span's RMS; ";
    }
    return report.str();
}

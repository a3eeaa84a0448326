#pragma once

// Damaged copies of a real saved state, as a disk, a host or a hostile file
// may hand them back: shared by the processor's and the hosted plug-in's
// state fuzz tests. Deterministic for a given seed.

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace StateMutants
{
struct Mutant
{
    std::string what;
    juce::MemoryBlock block;
    bool truncated = false; // a strict prefix of the real block
};

// A length or size field of the framing: offset, width in bytes, byte order.
struct SizeField
{
    const char* name;
    size_t offset;
    int bytes;
    bool bigEndian;
};

// Text framed as JUCE's binary XML block ("VC2!", length, text, zero byte),
// whether or not it parses.
inline juce::MemoryBlock binaryXmlBlock(const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(text.getNumBytesAsUTF8()));
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte(0);
    out.flush();
    return block;
}

inline void writeField(juce::MemoryBlock& block, const SizeField& field, juce::uint64 value)
{
    auto* bytes = static_cast<juce::uint8*>(block.getData()) + field.offset;
    for (int i = 0; i < field.bytes; ++i)
    {
        const int shift = 8 * (field.bigEndian ? field.bytes - 1 - i : i);
        bytes[i] = static_cast<juce::uint8>((value >> shift) & 0xff);
    }
}

// Truncation at every length; every size field set to 0, small, huge and
// negative values; and bit flips, most of them inside `headers` (byte ranges
// [first, last)) and the size fields, the rest anywhere.
inline std::vector<Mutant> framingMutants(const juce::MemoryBlock& real, const std::vector<SizeField>& sizeFields,
                                          const std::vector<std::pair<size_t, size_t>>& headers, int numBitFlips,
                                          juce::int64 seed)
{
    std::vector<Mutant> mutants;
    for (size_t length = 0; length < real.getSize(); ++length)
        mutants.push_back({"cut to " + std::to_string(length), juce::MemoryBlock(real.getData(), length), true});

    const juce::uint64 values[] = {0,
                                   1,
                                   8,
                                   65536,
                                   0x7fffffffu,
                                   0x80000000u,
                                   0xffffffffu,
                                   0xfffffff0u,
                                   real.getSize() - 1,
                                   real.getSize() + 1,
                                   ~juce::uint64{0},
                                   juce::uint64{1} << 63};
    for (const auto& field : sizeFields)
        for (const auto value : values)
        {
            if (field.offset + static_cast<size_t>(field.bytes) > real.getSize())
                continue;
            Mutant m{std::string(field.name) + " = " + std::to_string(value), real};
            writeField(m.block, field, value);
            mutants.push_back(std::move(m));
        }

    std::vector<std::pair<size_t, size_t>> targets = headers;
    for (const auto& field : sizeFields)
        targets.emplace_back(field.offset, field.offset + static_cast<size_t>(field.bytes));
    juce::Random random(seed);
    for (int i = 0; i < numBitFlips; ++i)
    {
        Mutant m{"bit flips " + std::to_string(i), real};
        auto* bytes = static_cast<juce::uint8*>(m.block.getData());
        const int flips = 1 + random.nextInt(3);
        for (int f = 0; f < flips; ++f)
        {
            size_t at;
            if (random.nextInt(4) != 0)
            {
                const auto& [first, last] =
                    targets[static_cast<size_t>(random.nextInt(static_cast<int>(targets.size())))];
                at = first + static_cast<size_t>(random.nextInt(static_cast<int>(last - first)));
            }
            else
                at = static_cast<size_t>(random.nextInt(static_cast<int>(real.getSize())));
            bytes[at] ^= static_cast<juce::uint8>(1u << random.nextInt(8));
        }
        mutants.push_back(std::move(m));
    }
    return mutants;
}

// A whole state block (marker, length, text, zero) cut short inside its text,
// two ways: every prefix of the text framed as a whole text would be, so no
// length field gives the cut away; and the block itself cut, its length field
// still counting the whole text. `frame` places a block as the state holds it.
inline std::vector<Mutant> cutStateBlocks(const juce::MemoryBlock& block,
                                          const std::function<juce::MemoryBlock(const juce::MemoryBlock&)>& frame)
{
    const auto* text = static_cast<const char*>(block.getData()) + 8;
    const size_t textLength = block.getSize() - 9;
    std::vector<Mutant> mutants;
    for (size_t length = 1; length < textLength; ++length)
        mutants.push_back({"text cut to " + std::to_string(length),
                           frame(binaryXmlBlock(juce::String::fromUTF8(text, static_cast<int>(length)))), true});
    for (size_t size = 9; size < block.getSize() - 1; ++size)
        mutants.push_back(
            {"block cut to " + std::to_string(size), frame(juce::MemoryBlock(block.getData(), size)), true});
    return mutants;
}

// XML text nested `depth` elements deep under a VARNOK_XML root.
inline juce::String nestedDocument(int depth)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VARNOK_XML sanity=\"42\">";
    for (int i = 1; i < depth; ++i)
        text += "<a>";
    for (int i = 1; i < depth; ++i)
        text += "</a>";
    text += "</VARNOK_XML>";
    return juce::String::fromUTF8(text.c_str());
}

// The real document with each attribute's value replaced by each bad text in
// turn, and documents nested deep; `wrap` frames a text as the state is framed.
inline std::vector<Mutant> documentMutants(const juce::String& realText,
                                           const std::function<juce::MemoryBlock(const juce::String&)>& wrap)
{
    const juce::String badValues[] = {"nan",
                                      "inf",
                                      "-inf",
                                      "1e308",
                                      "-1e308",
                                      "1e39",
                                      "",
                                      "-0",
                                      juce::String::repeatedString("x", 10000),
                                      juce::String::repeatedString("9", 400),
                                      "2147483647",
                                      "-2147483647"};
    std::vector<Mutant> mutants;
    const auto xml = juce::parseXML(realText);
    jassert(xml != nullptr);
    for (int a = 0; a < xml->getNumAttributes(); ++a)
    {
        const auto name = xml->getAttributeName(a);
        for (const auto& value : badValues)
        {
            auto copy = *xml;
            copy.setAttribute(name, value);
            const auto text = copy.toString(juce::XmlElement::TextFormat().singleLine());
            mutants.push_back({(name + "=\"" + value.substring(0, 20) + "\"").toStdString(), wrap(text)});
        }
    }
    for (const int depth : {2, 9, 1000, 100000})
        mutants.push_back({"nested " + std::to_string(depth), wrap(nestedDocument(depth))});
    return mutants;
}
} // namespace StateMutants

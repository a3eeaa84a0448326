#include "processor/StateDocument.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
constexpr juce::uint32 kBinaryXmlMarker = 0x21324356; // "VC2!"

// Index just past `terminator` at or after `from`, or the text's end.
size_t skipPast(std::string_view text, size_t from, std::string_view terminator)
{
    const size_t at = text.find(terminator, std::min(from, text.size()));
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

bool startsWithAt(std::string_view text, size_t at, std::string_view prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// A saved state never declares a document type. JUCE's parser expands the
// entities such a declaration defines, one inside another, so a few hundred
// bytes can keep it busy without end.
bool declaresDocumentType(std::string_view text)
{
    constexpr std::string_view doctype = "<!doctype";
    const auto found = std::search(text.begin(), text.end(), doctype.begin(), doctype.end(),
                                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return found != text.end();
}
// Bounds that need no reading of the markup, so no quoting or error
// recovery of the parser's can slip past them: it recurses at most once per
// '<', and after the leading declaration a saved state holds no processing
// instruction (text that follows one inside an element sends the parser
// round without end).
bool withinParserBackstops(std::string_view text)
{
    if (std::count(text.begin(), text.end(), '<') > kMaxStateMarkup)
        return false;
    const size_t start = text.find_first_not_of(" \t\r\n");
    const size_t afterDeclaration =
        start != std::string_view::npos && startsWithAt(text, start, "<?") ? skipPast(text, start + 2, "?>") : 0;
    return text.find("<?", afterDeclaration) == std::string_view::npos;
}
} // namespace

XmlMarkupScan scanXmlMarkup(std::string_view text, int limit)
{
    // Errs on the deep side: declarations, comments and CDATA are skipped only
    // to their first possible end, and every start tag counts whether or not
    // the parser would accept it. Markup is ASCII, which never occurs inside a
    // multi-byte UTF-8 sequence, so the bytes can be scanned as they are.
    int depth = 0;
    XmlMarkupScan scan;
    int& deepest = scan.deepestNesting;
    bool rootSeen = false; // the first start tag, the one JUCE's parser reads, has been met
    bool rootOpen = false; // ... and waits for its end tag
    size_t i = 0;
    while (i < text.size() && deepest <= limit)
    {
        if (text[i] != '<')
            ++i;
        else if (startsWithAt(text, i, "<!--"))
            i = skipPast(text, i + 4, "-->");
        else if (startsWithAt(text, i, "<![CDATA["))
            i = skipPast(text, i + 9, "]]>");
        else if (startsWithAt(text, i, "<?"))
        {
            scan.instructionInsideElement = scan.instructionInsideElement || depth > 0;
            i = skipPast(text, i + 2, "?>");
        }
        else if (startsWithAt(text, i, "<!"))
            i = skipPast(text, i + 2, ">");
        else if (startsWithAt(text, i, "</"))
        {
            const bool closesRoot = depth == 1 && text.find('>', i + 2) != std::string_view::npos;
            scan.rootComplete = scan.rootComplete || (closesRoot && rootOpen);
            rootOpen = rootOpen && !closesRoot;
            depth = std::max(depth - 1, 0);
            i = skipPast(text, i + 2, ">");
        }
        else
        {
            // A start tag: its end is the first '>' outside a quoted value.
            char quote = 0;
            bool closed = false;
            bool selfClosing = false;
            for (++i; i < text.size(); ++i)
            {
                const char c = text[i];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                {
                    closed = true;
                    selfClosing = text[i - 1] == '/';
                    break;
                }
            }
            ++i;
            if (depth == 0 && !rootSeen)
            {
                rootSeen = true;
                scan.rootComplete = closed && selfClosing;
                rootOpen = closed && !selfClosing;
            }
            deepest = std::max(deepest, depth + 1);
            if (!selfClosing)
                ++depth;
        }
    }
    return scan;
}

std::unique_ptr<juce::XmlElement> parseStateDocument(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != kBinaryXmlMarker)
        return nullptr;
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(static_cast<const char*>(data) + 4));
    if (length <= 0)
        return nullptr;

    // A length beyond the data present parses only the bytes present; the
    // text ends at a zero byte, as JUCE's UTF-8 reading does.
    const char* start = static_cast<const char*>(data) + 8;
    const auto available = static_cast<size_t>(std::min(sizeInBytes - 8, length));
    const auto* zero = static_cast<const char*>(std::memchr(start, 0, available));
    const std::string_view text(start, zero != nullptr ? static_cast<size_t>(zero - start) : available);
    // JUCE's UTF-8 reading steps past the end of a sequence cut short, so
    // text that is not valid UTF-8 never reaches it.
    if (!juce::CharPointer_UTF8::isValidString(text.data(), static_cast<int>(text.size())))
        return nullptr;
    if (declaresDocumentType(text) || !withinParserBackstops(text))
        return nullptr;
    const auto scan = scanXmlMarkup(text, kMaxStateNesting);
    if (scan.deepestNesting > kMaxStateNesting || scan.instructionInsideElement || !scan.rootComplete)
        return nullptr;
    return juce::parseXML(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
}

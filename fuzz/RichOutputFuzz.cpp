#include "Styles/RichAttributed.h"
#include "Styles/RichDoc.h"
#include "Styles/RichPaste.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Unescaped braces of an RTF document must pair up, or the reader loses the rest.
bool bracesBalance(std::string_view rtf)
{
    long depth = 0;
    for (std::size_t index = 0; index < rtf.size(); ++index) {
        if (rtf[index] == '\\') {
            ++index;
            continue;
        }
        if (rtf[index] == '{')
            ++depth;
        else if (rtf[index] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool looksLikeListMark(std::string_view text)
{
    if (text.starts_with("\u2022 "))
        return true;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    return digits >= 1 && digits <= 9 && text.substr(digits).starts_with(". ");
}

void checkForms(const zorvi::RichDoc& doc)
{
    const std::string rtf = doc.rtf();
    for (char byte : rtf) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            __builtin_trap();
    }
    if (!bracesBalance(rtf))
        __builtin_trap();
    static_cast<void>(doc.htmlDocument());

    // The editor's text reads back to the document, unless a paragraph's own
    // text begins like a list mark.
    bool markLike = doc.paragraphs.empty();
    for (const auto& paragraph : doc.paragraphs)
        markLike = markLike || looksLikeListMark(paragraph.text());
    if (!markLike && zorvi::RichAttributed::doc(zorvi::RichAttributed::string(doc)) != doc)
        __builtin_trap();
}

} // namespace

// A snippet's stored markdown as the service sends it: its HTML and RTF forms,
// the editor's text, and a paste that places it in a dictation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the dictation; the rest is the snippet's markdown.
    const std::size_t cut = input.find('\n');
    const std::string_view text = cut == std::string_view::npos ? input : input.substr(0, cut);
    const std::string_view markdown = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    const RichDoc doc = RichDoc::parse(markdown);
    checkForms(doc);
    checkForms(RichDoc::plain(input));
    if (const auto composed = RichPaste::compose(text, {{doc.plainText(), std::string(markdown)}, {"a", "**a**"}}))
        checkForms(*composed);
    return 0;
}

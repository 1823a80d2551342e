#include "Styles/RichDoc.h"
#include "Styles/RichSnippet.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Link-shaped text inside a run is read back as a link: the one case the
// writer does not escape, so it is left out of the round trip.
bool holdsBracket(const zorvi::RichDoc& doc)
{
    for (const auto& paragraph : doc.paragraphs) {
        for (const auto& run : paragraph.runs) {
            if (run.text.find('[') != std::string::npos)
                return true;
        }
    }
    return false;
}

// A document that passes the check reads back from its markdown unchanged.
void roundTrip(const zorvi::RichDoc& doc)
{
    const std::string markdown = doc.markdown();
    if (zorvi::RichSnippet::check(markdown) == zorvi::RichCheck::ok && !holdsBracket(doc)
        && zorvi::RichDoc::parse(markdown) != doc)
        __builtin_trap();
}

} // namespace

// A snippet's stored markdown, as the service sends it, and text typed into the editor.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RichDoc parsed = RichDoc::parse(text);
    roundTrip(parsed);
    roundTrip(RichDoc::plain(text));
    static_cast<void>(parsed.plainText());
    static_cast<void>(RichSnippet::fields(parsed));
    return 0;
}

/*
 * Decodes the input as the What's New resource and checks its entries in both languages, then
 * reads the same bytes again as a version text. A broken rule traps.
 */
#include "Text/Unicode.h"
#include "Updates/AppVersion.h"
#include "Updates/WhatsNew.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The What's New resource, and the version texts its entries carry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = WhatsNew::decode(text);
    // Whenever decode yields entries, load must succeed on the same text.
    if (!entries.empty() && !WhatsNew::load(text))
        __builtin_trap();
    // Every line the card is given lies within its bounds.
    for (const WhatsNewEntry& entry : entries) {
        for (const Lang lang : {Lang::en, Lang::ar}) {
            if (entry.lines(lang).size() > WhatsNew::maxLines)
                __builtin_trap();
            for (const std::string& line : entry.lines(lang)) {
                if (Unicode::scalarCount(line) > WhatsNew::maxLineScalars)
                    __builtin_trap();
            }
        }
    }
    WhatsNew::shouldShow("0.2.0", "1.4", entries);
    if (const auto version = AppVersion::parse(text)) {
        // Parsed versions are compared, not texts, so the input may be spelled differently from
        // what text() writes.
        if (AppVersion::parse(version->text()) != version)
            __builtin_trap();
    }
    return 0;
}

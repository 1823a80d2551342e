#include "Text/BidiText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Transcripts, names and field text of any script are wrapped, stripped and
// counted. Wrapping only adds controls, which stripping takes away again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string stripped = BidiText::stripControls(text);
    if (BidiText::stripControls(BidiText::isolate(text)) != stripped
        || BidiText::stripControls(BidiText::isolateLTR(text)) != stripped)
        __builtin_trap();
    if (BidiText::wordCount(BidiText::isolate(text)) != BidiText::wordCount(text))
        __builtin_trap();
    BidiText::naturalDirection(text);
    return 0;
}

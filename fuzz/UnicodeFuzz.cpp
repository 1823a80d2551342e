#include "Text/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

std::string icuNormalised(std::string_view text, const icu::Normalizer2* normalizer)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = normalizer->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    std::string out;
    result.toUTF8String(out);
    return out;
}

} // namespace

// Every comparison of text by canonical equivalence normalises text from
// outside. Long runs of marks take another road to the same result as ICU's
// own normaliser, which is checked here on inputs small enough for it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UErrorCode status = U_ZERO_ERROR;
    const std::string composed = Unicode::nfc(text);
    if (composed != icuNormalised(text, icu::Normalizer2::getNFCInstance(status)))
        __builtin_trap();
    if (Unicode::nfd(text) != icuNormalised(text, icu::Normalizer2::getNFDInstance(status)))
        __builtin_trap();
    if (Unicode::nfc(Unicode::nfd(text)) != composed)
        __builtin_trap();
    std::string clusters;
    for (const auto cluster : Unicode::graphemes(text))
        clusters += cluster;
    if (clusters != text)
        __builtin_trap();
    return 0;
}

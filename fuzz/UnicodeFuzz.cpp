#include "Text/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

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

// Whether every sequence decodes, one at a time, as ICU reads them.
bool icuValidUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 scalar = 0;
        U8_NEXT(bytes, offset, length, scalar);
        if (scalar < 0)
            return false;
    }
    return true;
}

} // namespace

// Every comparison of text by canonical equivalence normalises text from
// outside. Long runs of marks take another road to the same result as ICU's
// own normaliser, which is checked here on inputs small enough for it. The
// check of UTF-8, which passes runs of ASCII by eight bytes, must agree with
// reading the text one sequence at a time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Unicode::isValidUtf8(text) != icuValidUtf8(text))
        __builtin_trap();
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

#include "ViewChanges/ChangeDiff.h"
#include "Text/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A text and its rewrite from the service, split at the first NUL byte. The
// tokens give the text back byte for byte, and the spans of the diff both texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    // Both texts arrive as valid UTF-8 (JSON strings, accessibility text). Bad
    // bytes would each read as U+FFFD, and two of them side by side in a span
    // could form another character.
    const std::string original = Unicode::sanitized(input.substr(0, split));
    const std::string rewritten
        = Unicode::sanitized(split == std::string_view::npos ? std::string_view {} : input.substr(split + 1));

    std::string joined;
    for (const auto& token : ChangeDiff::tokens(original))
        joined += token;
    if (joined != original)
        __builtin_trap();

    std::string left;
    std::string right;
    for (const auto& span : ChangeDiff::words(original, rewritten)) {
        if (span.kind != ChangeSpan::Kind::added)
            left += span.text;
        if (span.kind != ChangeSpan::Kind::removed)
            right += span.text;
    }
    // Unchanged stretches are spelt as in the original, so the rewrite comes
    // back canonically equivalent rather than byte for byte.
    if (left != original || Unicode::nfc(right) != Unicode::nfc(rewritten))
        __builtin_trap();
    if (ChangeDiff::isUnchanged(original, rewritten) != ChangeDiff::isUnchanged(rewritten, original))
        __builtin_trap();
    return 0;
}

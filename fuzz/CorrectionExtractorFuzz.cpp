/*
 * Runs both functions of the extractor on one pair of texts cut from the input, ignoring what they
 * return.
 */
#include "Output/CorrectionExtractor.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The inserted text, a NUL byte, then the field's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    // Without a NUL, split is npos and both views cover the whole input, the unedited case.
    const std::string_view inserted = input.substr(0, split);
    const std::string_view current = split == std::string_view::npos ? input : input.substr(split + 1);
    zorvi::CorrectionExtractor::extract(inserted, current);
    zorvi::CorrectionExtractor::isInsertionPresent(inserted, current);
    return 0;
}

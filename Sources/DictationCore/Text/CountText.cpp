/*
 * Writes counts for user texts, with ICU doing the digit grouping and plain ungrouped digits
 * standing in when ICU fails or yields nothing.
 */
#include "Text/CountText.h"

#include <memory>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

namespace zorvi::CountText {

std::string number(std::int64_t value)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format {
        icu::NumberFormat::createInstance(icu::Locale("en_US"), UNUM_DECIMAL, status)};
    if (U_FAILURE(status) || !format)
        return std::to_string(value);
    icu::UnicodeString formatted;
    format->format(static_cast<int64_t>(value), formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out.empty() ? std::to_string(value) : out;
}

std::string arabic(std::int64_t count, std::string_view one, std::string_view two, std::string_view few)
{
    if (count == 2)
        return std::string(two);
    // 103 leaves 3 and takes the few form; 111 leaves 11 and 102 leaves 2, so both take the one
    // form after the number.
    const std::int64_t rest = count % 100;
    return number(count) + " " + std::string(rest >= 3 && rest <= 10 ? few : one);
}

} // namespace zorvi::CountText

/*
 * Normalises both addresses and compares the results, answering unknown when either side has
 * nothing left to compare.
 */
#include "Auth/AccountChange.h"

#include <algorithm>

namespace zorvi {

namespace {

std::optional<std::string> comparableAddress(const std::optional<std::string>& address)
{
    if (!address)
        return std::nullopt;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto begin = std::find_if_not(address->begin(), address->end(), isSpace);
    // The backward search stops at begin, so white space alone gives an empty range, not an
    // inverted one.
    auto end = std::find_if_not(address->rbegin(), std::make_reverse_iterator(begin), isSpace).base();
    std::string folded(begin, end);
    if (folded.empty())
        return std::nullopt;
    // Only A to Z are folded, whatever the locale: " User@Mail " becomes "user@mail", and
    // non-ASCII bytes stay as they are.
    std::transform(folded.begin(), folded.end(), folded.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

} // namespace

AccountChange accountChange(const std::optional<std::string>& before, const std::optional<std::string>& after)
{
    const auto from = comparableAddress(before);
    const auto to = comparableAddress(after);
    if (!from || !to)
        return AccountChange::unknown;
    return *from == *to ? AccountChange::same : AccountChange::other;
}

} // namespace zorvi

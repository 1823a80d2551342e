/*
 * Finds a text that ends at the caret of the focused field and swaps it for another, by writing
 * over the accessibility bus or by pasting over a selection. The target that locating yields
 * carries the element, range and expected text, and the bus path reads the field against it before
 * writing and again afterwards. The paste path selects nothing itself, so its caller must have
 * selected the target first.
 */
#include "Adapters/Typing/InPlaceReplacer.h"

#include "Adapters/Typing/EventPump.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/TextInserter.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Text/Unicode.h"

namespace zorvi::InPlaceReplacer {

namespace {

std::int64_t utf16Length(std::string_view text)
{
    return static_cast<std::int64_t>(Unicode::utf16Length(text));
}

bool focusedIs(const AccessibleElement& element, std::chrono::milliseconds timeout)
{
    const auto focused = LearningProbe::focusedElement(timeout);
    return focused && *focused == element;
}

} // namespace

std::optional<TextRange> selectedRange(const AccessibleElement& element)
{
    return element.selectedRange();
}

bool verify(const AccessibleElement& element, TextRange range, std::string_view expected)
{
    // A range that cannot be read counts as a mismatch, so a silent field is never taken for a
    // match.
    const auto found = element.stringForRange(range);
    return found && Unicode::nfc(*found) == Unicode::nfc(expected);
}

std::optional<Target> locate(std::string_view text, std::chrono::milliseconds timeout)
{
    auto focused = LearningProbe::focusedElement(timeout);
    if (!focused)
        return std::nullopt;
    AtSpi::Call call(timeout);
    const auto caret = selectedRange(*focused);
    if (!caret || caret->length != 0)
        return std::nullopt;
    const auto length = utf16Length(text);
    // With the caret at 12 and a text of 5 units the range runs from 7 to 12; with the caret at 3
    // it would start at -2, which the length check rejects before any read.
    const TextRange range {caret->location - length, length};
    if (length > 0 && caret->location >= length && verify(*focused, range, text))
        return Target {std::move(*focused), range, std::string(text)};
    return std::nullopt;
}

bool select(const Target& target)
{
    if (!target.element.setSelectedRange(target.range))
        return false;
    return selectedRange(target.element) == target.range;
}

std::optional<Target> replaceViaAccessibility(
    const Target& target, std::string_view with, std::chrono::milliseconds timeout)
{
    if (!focusedIs(target.element, timeout))
        return std::nullopt;
    AtSpi::Call call(timeout);
    // The text is checked before it is selected, so a field that has changed keeps the user's
    // caret where it was.
    if (!verify(target.element, target.range, target.text) || !select(target))
        return std::nullopt;
    if (!target.element.replaceSelection(with))
        return std::nullopt;
    const TextRange range {target.range.location, utf16Length(with)};
    if (!verify(target.element, range, with))
        return std::nullopt;
    return Target {target.element, range, std::string(with)};
}

bool isGone(const Target& target)
{
    if (!focusedIs(target.element, AtSpi::defaultTimeout))
        return false;
    const auto caret = selectedRange(target.element);
    // A caret at the old start is not enough, since the user may just have moved it there: the
    // text must be missing too.
    return caret && *caret == TextRange {target.range.location, 0}
    && !verify(target.element, target.range, target.text);
}

PasteLanding pasteOver(
    TextInserter& inserter, const Target& target, std::string_view with, const std::function<bool()>& abandon)
{
    constexpr std::chrono::milliseconds step {50};
    constexpr int looks = 12;
    if (!inserter.pasteExactly(std::string(with), std::nullopt))
        return PasteLanding::notPosted;
    const TextRange range {target.range.location, utf16Length(with)};
    // Noted before the looks: if the count has not moved after them, every read was answered and a
    // patient one would add nothing.
    const std::uint64_t unanswered = AccessibleCalls::unanswered();
    for (int look = 0; look < looks; ++look) {
        EventPump::runFor(step);
        // Asked after the event loop ran, since that is when a newer dictation can land, and
        // before the field is judged.
        if (abandon())
            return PasteLanding::abandoned;
        if (verify(target.element, range, with))
            return PasteLanding::landed;
    }
    if (AccessibleCalls::unanswered() == unanswered)
        return PasteLanding::timedOut;
    // A field too busy to answer is not one the text missed. The read waits
    // on a thread of its own, so that the event loop still serves the paste.
    bool landed = false;
    EventPump::runWhile([&] {
        const AtSpi::Call patient(patientTimeout);
        landed = verify(target.element, range, with);
    });
    if (abandon())
        return PasteLanding::abandoned;
    return landed ? PasteLanding::landed : PasteLanding::timedOut;
}

} // namespace zorvi::InPlaceReplacer

#pragma once

#include "Adapters/Typing/Patience.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Accessibility/TextRange.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

class TextInserter;

// Finds, checks, selects and replaces a text that stands in the focused field,
// through the accessibility bus. Ranges are in UTF-16 units. Calls wait for
// the field as long as the enclosing `AtSpi::Call` says, or `timeout`.
namespace InPlaceReplacer {

// How long a read that a loaded application left unanswered is given on its
// last try, before the text goes to the clipboard instead.
inline constexpr std::chrono::milliseconds patientTimeout = Patience::patientTimeout;

struct Target {
    AccessibleElement element;
    TextRange range {};
    std::string text {};

    bool operator==(const Target&) const = default;
};

std::optional<TextRange> selectedRange(const AccessibleElement& element);
// The text in the range equals `expected` once both are composed (NFC).
bool verify(const AccessibleElement& element, TextRange range, std::string_view expected);
// The text just typed, found right before a bare caret in the focused element.
std::optional<Target> locate(std::string_view text, std::chrono::milliseconds timeout = AtSpi::defaultTimeout);
// Selects the target's range and reads it back.
bool select(const Target& target);
// The new text in place of the target's, verified; its target.
std::optional<Target> replaceViaAccessibility(
    const Target& target, std::string_view with, std::chrono::milliseconds timeout = AtSpi::defaultTimeout);
// The user deleted the target's text and left the caret where it began.
bool isGone(const Target& target);

enum class PasteLanding {
    landed,
    notPosted,
    // `abandon` said so while waiting; the clipboard is left as the paste left it.
    abandoned,
    timedOut,
};
// Pastes `with` over the selected target and waits, with the event loop
// running, for it to arrive: at most 12 looks 50 ms apart, and a last
// patient one when a look went unanswered.
PasteLanding pasteOver(
    TextInserter& inserter, const Target& target, std::string_view with,
    const std::function<bool()>& abandon = [] { return false; });

} // namespace InPlaceReplacer

} // namespace zorvi

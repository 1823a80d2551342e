#pragma once

#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"

#include <chrono>
#include <optional>
#include <string>

namespace zorvi {

// The one way the typing adapters find and test the element that has the
// keyboard focus.
namespace LearningProbe {

struct Result {
    // The application's id; empty when unknown.
    std::string appId {};
    std::string appName {};
    bool readable {false};

    bool operator==(const Result&) const = default;
};

// Searched in the application of the active window, each call to it waiting
// at most `timeout`: the element that has the keyboard, none otherwise (see
// `AccessibleElement::focusedInActiveWindow`). Inside a `SharedFocus` the
// first search's answer serves every later call. Asked on the main thread,
// the search runs on another while the event loop turns.
std::optional<AccessibleElement> focusedElement(std::chrono::milliseconds timeout = AtSpi::defaultTimeout);
// The same, searched again while a loaded application leaves the search
// unanswered (`Patience`): for typing, which must find the field that is
// slow to answer as surely as the one that is not. With `TextNext::yes` the
// field's text may come along (see `AccessibleElement::focusedInActiveWindow`)
// for the caller's first read; the element kept for later calls reads afresh.
// `miss` receives why none was found.
std::optional<AccessibleElement> focusedElementPatiently(
    AccessibleElement::TextNext next = AccessibleElement::TextNext::no, AccessibleElement::Miss* miss = nullptr);

// Where the caller knows that no search can find the element with the
// keyboard (the display names an active window that names no process, whose
// focus the bus cannot tell), every search in the outermost `SharedFocus`
// answers none for `miss` without asking anyone. Nothing outside a scope, or
// once the scope searched.
void noneToFind(AccessibleElement::Miss miss);

// One search for the focused element for everything that needs it while the
// scope lasts, such as one insertion: each search is many calls over the
// accessibility bus, and the focus does not move within an insertion that
// types nothing yet. Nests (the outermost scope's answer holds); per thread.
class SharedFocus {
public:
    SharedFocus();
    ~SharedFocus();
    SharedFocus(const SharedFocus&) = delete;
    SharedFocus& operator=(const SharedFocus&) = delete;

private:
    friend std::optional<AccessibleElement> focusedElement(std::chrono::milliseconds timeout);
    friend std::optional<AccessibleElement> focusedElementPatiently(
        AccessibleElement::TextNext next, AccessibleElement::Miss* miss);
    friend void noneToFind(AccessibleElement::Miss miss);
    // The outermost scope of this thread; nullptr outside any.
    static SharedFocus* outermost();

    SharedFocus* m_outer;
    bool m_searched {false};
    std::optional<AccessibleElement> m_element {};
    AccessibleElement::Miss m_miss {AccessibleElement::Miss::none};
};
bool isSecure(const AccessibleElement& element);
// The element's whole text; nothing for an element without text.
std::optional<std::string> readValue(const AccessibleElement& element);
// Whether the frontmost application's focused field can be read.
Result probeFrontmost();

} // namespace LearningProbe

} // namespace zorvi

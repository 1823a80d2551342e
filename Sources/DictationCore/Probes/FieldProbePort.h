#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {

// An element of another application's interface, as the field adapter knows
// it; the checks only hand it back.
class ProbeElement {
public:
    virtual ~ProbeElement() = default;
};

// A text standing at a place in a field: its element, where it starts and how
// long it is in UTF-16 units, and the text itself.
struct ProbeTarget {
    std::shared_ptr<const ProbeElement> element;
    std::size_t location {0};
    std::size_t length {0};
    std::string text {};
};

// The frontmost application as a check sees it.
struct ProbedApp {
    // Empty when unknown.
    std::string appId {};
    // The application's own name, else its id.
    std::string name {};
    // Its focused field can be read.
    bool readable {false};

    bool operator==(const ProbedApp&) const = default;
};

// What the learning and switching checks do to the field the user left focused
// in the frontmost application.
class FieldProbePort {
public:
    virtual ~FieldProbePort() = default;

    // Fields of other applications can be read and typed into.
    virtual bool trusted() = 0;
    // The frontmost application and whether its focused field can be read.
    virtual ProbedApp probeFrontmost() = 0;
    // The host of the web page holding the focused element when the application is a known browser.
    virtual std::optional<std::string> browserHost(const std::string& appId) = 0;
    virtual bool isKnownBrowser(const std::string& appId) = 0;
    // Pastes exactly this plain text into the focused field.
    virtual bool paste(const std::string& text) = 0;
    // The text found right before the caret of the focused element.
    virtual std::optional<ProbeTarget> locate(const std::string& text) = 0;
    // The target's text replaced through the accessibility bus and verified; the new target.
    virtual std::optional<ProbeTarget> replaceViaAccessibility(const ProbeTarget& target, const std::string& with) = 0;
    virtual bool isFocused(const ProbeElement& element) = 0;
    // The target's element holds the target's text at its place.
    virtual bool holds(const ProbeTarget& target) = 0;
    virtual bool select(const ProbeTarget& target) = 0;
    // The target's text was removed and the caret stands where it began.
    virtual bool isGone(const ProbeTarget& target) = 0;
    // One Backspace press of our own, which our key tap knows as ours.
    virtual bool pressBackspace() = 0;
};

} // namespace zorvi

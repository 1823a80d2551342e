#pragma once

#include "Platform/AccessibleElement.h"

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

// Searched in the application of the active window first.
std::optional<AccessibleElement> focusedElement();
bool isSecure(const AccessibleElement& element);
// The element's whole text; nothing for an element without text.
std::optional<std::string> readValue(const AccessibleElement& element);
// Whether the frontmost application's focused field can be read.
Result probeFrontmost();

} // namespace LearningProbe

} // namespace zorvi

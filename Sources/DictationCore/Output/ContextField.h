#pragma once

#include "Output/TextContext.h"

#include <functional>
#include <optional>
#include <string>

namespace zorvi {

// The focused field as context capture sees it, before anything is read.
struct ContextField {
    // The owning application's desktop-file id or window class.
    std::string appId {};
    // A password field.
    bool isSecure {false};
    // A spin button or similar numeric control.
    bool isNumeric {false};
    bool isBrowser {false};
    // Inside a web page rather than the browser's own controls.
    bool inWebContent {false};
    // The accessible id the application gives the field; empty when none.
    std::string identifier {};
    // Reads the texts; only called once the field may be read.
    std::function<std::optional<TextContext>()> readText {};
};

} // namespace zorvi

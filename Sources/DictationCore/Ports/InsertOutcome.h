#pragma once

namespace zorvi {

// What a text insertion achieved.
enum class InsertOutcome {
    inserted, // the text reached the focused field
    secureField, // a password field: nothing was typed
    failed, // the text could not be typed
};

} // namespace zorvi

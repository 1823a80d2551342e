#pragma once

#include "Output/ContextReaderPort.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Support/Rect.h"

#include <optional>

namespace zorvi {

// Describes the focused field of any application for context capture and
// reads the text around its cursor, through the accessibility bus with the
// short time-out of a starting dictation. Holds no state: `focusedField` and
// its reader run on the context queue, `caretRect` on the main thread.
class ContextReader final : public ContextReaderPort {
public:
    // Units of each text read around the cursor.
    static constexpr std::int64_t window = 2000;
    // The element and its ancestors looked at for a web page.
    static constexpr int webAreaSearch = 40;

    std::optional<ContextField> focusedField() override;

    // The caret's rectangle on the screen; nothing on a Wayland desktop
    // unless an X application has the focus (the indicator then stays at its
    // place instead of moving out of the caret's way).
    static std::optional<Rect> caretRect();

    // The texts before and after the cursor and the selection.
    static std::optional<TextContext> text(const AccessibleElement& element);
    static bool inWebArea(const AccessibleElement& element);
};

} // namespace zorvi

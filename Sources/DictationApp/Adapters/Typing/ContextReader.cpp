#include "Adapters/Typing/ContextReader.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "Output/ContextPolicy.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Accessibility/TextUnits.h"
#include "Platform/Session/GraphicalSession.h"
#include "Platform/X11/ActiveWindow.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

std::optional<ContextField> ContextReader::focusedField()
{
    AtSpi::Call call(AtSpi::startTimeout);
    // One look at the active window serves the search and the application's name.
    std::optional<ActiveWindow> active;
    const auto element = AccessibleElement::focusedInActiveWindow(&active, AccessibleElement::TextNext::yes);
    if (!element)
        return std::nullopt;
    ContextField field;
    // The element's own application: the active window's unless the element
    // was found where the display names none.
    const auto app = active ? FrontmostApp::applicationOf(*active) : FrontmostApp::Application {};
    const auto described = element->description();
    field.appId = app.pid && described.processId == app.pid ? app.appId : std::string();
    const auto& [role, password] = described.role;
    field.identifier = described.identifier;
    field.isBrowser = ContextPolicy::isBrowser(field.appId);
    field.isSecure = password || ContextPolicy::isSecure(role, "");
    field.isNumeric = ContextPolicy::isNumeric(role, "");
    field.inWebContent = field.isBrowser && inWebArea(*element);
    field.readText = [element = *element]() -> std::optional<TextContext> {
        AtSpi::Call call(AtSpi::startTimeout);
        return text(element);
    };
    return field;
}

bool ContextReader::inWebArea(const AccessibleElement& element)
{
    std::optional<AccessibleElement> current = element;
    for (int looked = 0; looked < webAreaSearch && current; ++looked) {
        if (current->role() == "document web")
            return true;
        current = current->parent();
    }
    return false;
}

std::optional<TextContext> ContextReader::text(const AccessibleElement& element)
{
    // One read of the whole text and the selection, cut here: each read over
    // the bus is a round trip into the target, and separate reads for each
    // part cost the starting dictation several of them.
    const auto state = element.textAndSelection();
    if (!state)
        return std::nullopt;
    const TextRange selected = state->selection;
    if (selected.location < 0 || selected.length < 0)
        return std::nullopt;
    const std::string& value = state->text;
    const auto length = static_cast<std::int64_t>(Unicode::utf16Length(value));
    const std::int64_t start = selected.location;
    const std::int64_t end = selected.end();

    TextContext context;
    if (selected.length > 0 && start <= length)
        context.selection = TextUnits::sliceUtf16(value, start, std::min(selected.length, window));

    if (start == 0) {
        context.before = "";
    } else if (const std::int64_t from = std::max<std::int64_t>(start - window, 0); from <= length) {
        context.before = TextUnits::sliceUtf16(value, from, start - from);
    } else {
        // A caret past the text's end: cut from the end, widened so no
        // character is split.
        const std::int64_t to = std::min(length, start);
        const std::int64_t cutFrom = std::max<std::int64_t>(to - window, 0);
        context.before = TextUnits::sliceComposed(value, cutFrom, to - cutFrom);
    }
    if (length - end >= 1)
        context.after = TextUnits::sliceUtf16(value, end, std::min(length - end, window));
    return context;
}

std::optional<Rect> ContextReader::caretRect()
{
    AtSpi::Call call(AtSpi::startTimeout);
    std::optional<ActiveWindow> active;
    const auto element = AccessibleElement::focusedInActiveWindow(&active);
    if (!element)
        return std::nullopt;
    // On a Wayland desktop a native application's screen coordinates are its
    // own window's: only an X application under XWayland, which holds the
    // active X window, places its caret on the screen.
    if (app::GraphicalSession::nativeWayland() && !active)
        return std::nullopt;
    const auto bounds = element->caretBounds();
    if (bounds && std::isfinite(bounds->x) && std::isfinite(bounds->y))
        return bounds;
    return std::nullopt;
}

} // namespace zorvi

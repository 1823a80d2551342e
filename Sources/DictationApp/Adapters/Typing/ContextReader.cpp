#include "Adapters/Typing/ContextReader.h"

#include "Output/ContextPolicy.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Platform/ActiveWindow.h"
#include "Platform/AtSpi.h"
#include "Platform/TextUnits.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

namespace {

std::optional<AccessibleElement> focused()
{
    const auto active = ActiveWindow::current();
    return AccessibleElement::focused(active ? active->pid : std::nullopt);
}

} // namespace

std::optional<ContextField> ContextReader::focusedField()
{
    AtSpi::Call call(AtSpi::startTimeout);
    const auto element = focused();
    if (!element)
        return std::nullopt;
    ContextField field;
    // The element's own application, which is the active window's unless
    // focus moved on between the two questions.
    const auto app = FrontmostApp::application();
    field.appId = app.pid && element->processId() == app.pid ? app.appId : std::string();
    const std::string role = element->role();
    field.identifier = element->identifier();
    field.isBrowser = ContextPolicy::isBrowser(field.appId);
    field.isSecure = element->isPassword() || ContextPolicy::isSecure(role, "");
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
    const auto selected = element.selectedRange();
    if (!selected || selected->location < 0 || selected->length < 0)
        return std::nullopt;
    const std::int64_t start = selected->location;
    const std::int64_t end = selected->end();
    const auto count = element.characterCount();

    TextContext context;
    if (selected->length > 0)
        context.selection = element.stringForRange({start, std::min(selected->length, window)})
                                .value_or(element.selectedText().value_or(""));

    std::optional<std::string> before = start == 0 ? std::optional<std::string>("") : std::nullopt;
    if (start > 0) {
        const std::int64_t from = std::max<std::int64_t>(start - window, 0);
        before = element.stringForRange({from, start - from});
    }
    std::optional<std::string> after;
    if (!count)
        after = element.stringForRange({end, window});
    else if (*count - end >= 1)
        after = element.stringForRange({end, std::min(*count - end, window)});
    else
        after = std::string();

    if (!before || !after) {
        // Cut from the whole value, widened so no character is split.
        const auto value = element.value();
        const auto length = value ? static_cast<std::int64_t>(Unicode::utf16Length(*value)) : 0;
        if (!before) {
            const std::int64_t to = std::min(length, start);
            const std::int64_t from = std::max<std::int64_t>(to - window, 0);
            before = value ? TextUnits::sliceComposed(*value, from, to - from) : "";
        }
        if (!after) {
            const std::int64_t from = std::min(length, end);
            after = value ? TextUnits::sliceComposed(*value, from, std::min(length - from, window)) : "";
        }
    }
    context.before = std::move(*before);
    context.after = std::move(*after);
    return context;
}

std::optional<Rect> ContextReader::caretRect()
{
    AtSpi::Call call(AtSpi::startTimeout);
    const auto element = focused();
    if (!element)
        return std::nullopt;
    const auto range = element->selectedRange();
    if (!range || range->location < 0)
        return std::nullopt;
    // Some toolkits give an empty box for a bare caret but a real one for the character after it.
    for (const std::int64_t length : {0, 1}) {
        const auto bounds = element->boundsForRange({range->location, length});
        if (bounds && bounds->height > 0 && std::isfinite(bounds->x) && std::isfinite(bounds->y))
            return bounds;
    }
    return std::nullopt;
}

} // namespace zorvi

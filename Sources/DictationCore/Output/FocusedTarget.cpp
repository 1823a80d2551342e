#include "Output/FocusedTarget.h"

#include <array>
#include <string_view>

namespace zorvi {

bool FocusedTarget::takesNoText() const
{
    if (ours)
        return !editable;
    // Only what holds fields rather than being one: an element of another role
    // that is not marked editable may still take keys (a terminal, an editor
    // that does not describe itself).
    static constexpr std::array<std::string_view, 6> containers {
        "document web", "document frame", "frame", "window", "dialog", "panel"};
    for (const std::string_view container : containers) {
        if (role == container)
            return !editable;
    }
    return false;
}

} // namespace zorvi

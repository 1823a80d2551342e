/*
 * Judges from role and states whether typed text would land nowhere.
 */
#include "Output/FocusedTarget.h"

#include <array>
#include <string_view>

namespace zorvi {

bool FocusedTarget::container(const std::string& role)
{
    static constexpr std::array<std::string_view, 5> containers {
        "document web", "document frame", "frame", "window", "dialog"};
    for (const std::string_view container : containers) {
        if (role == container)
            return true;
    }
    return false;
}

bool FocusedTarget::takesNoText() const
{
    // An unanswered state counts as no field here, whereas below only an explicit false does.
    if (ours)
        return editable != true;
    return container(role) && editable == false && outermost;
}

} // namespace zorvi

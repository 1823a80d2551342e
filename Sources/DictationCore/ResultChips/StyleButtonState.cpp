/*
 * Keeps the menu's open flag and the countdown in step: opening holds the timer, and toggle(),
 * choose() and pressOnIcon() share close() to resume it.
 */
#include "ResultChips/StyleButtonState.h"

namespace zorvi {

void StyleButtonState::start(TimePoint at)
{
    timer.start(at, isOpen ? ResultChipsTimer::Start::held : ResultChipsTimer::Start::running);
}

bool StyleButtonState::toggle(TimePoint at, Chips chips)
{
    if (isOpen) {
        close(at);
        return false;
    }
    if (chips != Chips::ready)
        return false;
    isOpen = true;
    timer.hold(at);
    return true;
}

void StyleButtonState::close(TimePoint at)
{
    if (!isOpen)
        return;
    isOpen = false;
    timer.resume(at);
}

std::optional<ResultChip> StyleButtonState::choose(const ResultChip& chip, const ResultChip& applied, TimePoint at)
{
    // Closes before comparing, so picking the applied chip still lets the countdown go on.
    close(at);
    if (chip == applied)
        return std::nullopt;
    return chip;
}

bool StyleButtonState::pressOnIcon(TimePoint at)
{
    // Read first, because close() clears the flag.
    const bool wasOpen = isOpen;
    close(at);
    return wasOpen;
}

} // namespace zorvi

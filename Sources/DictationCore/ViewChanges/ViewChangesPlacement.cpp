/*
 * Computes the window's frame from rectangles alone. It starts centred and moves only when that
 * frame overlaps another window; settings windows are dealt with first, and the others count only
 * when no settings window is in the way. Beside settings the window may shrink, go above or below,
 * or end at a screen edge, while beside other windows it only tries the two sides.
 */
#include "ViewChanges/ViewChangesPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zorvi::ViewChangesPlacement {

namespace {

// The union of the rectangles that share area with `frame`.
std::optional<Rect> inTheWay(const std::vector<Rect>& windows, const Rect& frame)
{
    std::optional<Rect> result;
    for (const Rect& window : windows) {
        if (window.intersects(frame))
            result = result ? result->united(window) : window;
    }
    return result;
}

// Raised to the low limit, then lowered to the high one.
double limited(double value, double low, double high)
{
    // When high is below low, high wins: a width of 620 on a screen from 0 to 600 gives x = -20.
    return std::min(std::max(value, low), high);
}

Rect besideSettings(const Rect& centred, double keptY, const Rect& screen, const Rect& settings)
{
    const double w = centred.width;
    const double h = centred.height;
    const double right = screen.maxX() - settings.maxX() - gap;
    const double left = settings.minX() - screen.minX() - gap;
    // Takes the roomier side. With a screen from 0 to 1440 and settings from 400 to 1000, right is
    // 424 and left 384, so a 620 wide window becomes 424 wide at x = 1016.
    const double width = std::min(w, std::floor(std::max(right, left)));
    if (width >= settingsFloor)
        return {right >= left ? settings.maxX() + gap : settings.minX() - gap - width, keptY, width, h};

    const double narrowed = std::min(screen.width, w);
    const double x = limited(centred.x, screen.minX(), screen.maxX() - narrowed);
    // y grows upwards: above the settings windows is toward the screen's maxY.
    if (h <= screen.maxY() - settings.maxY() - gap)
        return {x, settings.maxY() + gap, narrowed, h};
    if (h <= settings.minY() - screen.minY() - gap)
        return {x, settings.minY() - gap - h, narrowed, h};
    // No side has room, so the window keeps its full size at the screen edge with more free space,
    // the right one on a tie, and may overlap the settings.
    const double edgeX
        = screen.maxX() - settings.maxX() >= settings.minX() - screen.minX() ? screen.maxX() - w : screen.minX();
    return {limited(edgeX, screen.minX(), screen.maxX() - w), keptY, w, h};
}

std::optional<Rect> besideMain(
    const Rect& centred, double keptY, const Rect& screen, const Rect& main, const std::vector<Rect>& settings)
{
    const double right = screen.maxX() - main.maxX() - gap;
    const double left = main.minX() - screen.minX() - gap;
    const auto candidate = [&](bool onRight) -> std::optional<Rect> {
        const double width = std::min(centred.width, std::floor(onRight ? right : left));
        if (width < mainFloor)
            return std::nullopt;
        const Rect frame {onRight ? main.maxX() + gap : main.minX() - gap - width, keptY, width, centred.height};
        // A settings window clear of the centred frame can still lie where the shifted one would
        // go.
        if (std::ranges::any_of(settings, [&](const Rect& window) { return window.intersects(frame); }))
            return std::nullopt;
        return frame;
    };
    // The roomier side is tried first; the other can still serve when a settings window blocks the
    // first.
    const bool rightFirst = right >= left;
    if (auto first = candidate(rightFirst))
        return first;
    return candidate(!rightFirst);
}

} // namespace

Rect frame(Size size, const Rect& screen, const std::vector<Rect>& settings, const std::vector<Rect>& main)
{
    const Rect centred {std::round(screen.midX() - size.width / 2), std::round(screen.midY() - size.height / 2),
        size.width, size.height};
    // A window taller than the screen keeps its top edge at the screen's top, as the high limit
    // wins.
    const double keptY = limited(centred.y, screen.minY(), screen.maxY() - size.height);
    if (const std::optional<Rect> blocking = inTheWay(settings, centred))
        return besideSettings(centred, keptY, screen, *blocking);
    // With neither side usable the window stays centred and covers the other one.
    if (const std::optional<Rect> covered = inTheWay(main, centred))
        return besideMain(centred, keptY, screen, *covered, settings).value_or(centred);
    return centred;
}

} // namespace zorvi::ViewChangesPlacement

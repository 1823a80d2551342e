/*
 * Carries out the checks' field operations by passing each to the inserter or to static helpers
 * that work on the accessibility bus. A search wraps the element it found in a shared opaque
 * handle, with the range and text beside it; later calls hand that target back, and it is
 * unwrapped before the helpers see it. A target whose handle did not come from here makes those
 * calls answer false or nothing. No target is remembered between calls, so the caller keeps the
 * newest one.
 */
#include "Adapters/Typing/DesktopFieldProbe.h"

#include "Adapters/Typing/BrowserSite.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/InPlaceReplacer.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/TextInserter.h"
#include "Platform/Accessibility/AccessibilityBus.h"

#include <QCoreApplication>

namespace zorvi {

namespace {

// An element of the accessibility bus behind the checks' opaque handle.
class BusElement final : public ProbeElement {
public:
    explicit BusElement(AccessibleElement element)
        : element(std::move(element))
    { }
    AccessibleElement element;
};

ProbeTarget probeTargetOf(InPlaceReplacer::Target target)
{
    return ProbeTarget {
        .element = std::make_shared<BusElement>(std::move(target.element)),
        .location = static_cast<std::size_t>(target.range.location),
        .length = static_cast<std::size_t>(target.range.length),
        .text = std::move(target.text),
    };
}

std::optional<InPlaceReplacer::Target> busTargetOf(const ProbeTarget& target)
{
    // The cast gives null both for an empty handle and for another kind of `ProbeElement`, so one
    // check covers the two.
    const auto* element = dynamic_cast<const BusElement*>(target.element.get());
    if (!element)
        return std::nullopt;
    return InPlaceReplacer::Target {element->element,
        {static_cast<std::int64_t>(target.location), static_cast<std::int64_t>(target.length)}, target.text};
}

} // namespace

// `inserter` is kept by reference and must outlive this object.
DesktopFieldProbe::DesktopFieldProbe(TextInserter& inserter, std::string ownAppId, std::function<bool()> pressBackspace)
    : m_inserter(inserter)
    , m_ownAppId(std::move(ownAppId))
    , m_pressBackspace(std::move(pressBackspace))
{ }

// The checks read fields through the bus and type through the display: both must be open.
bool DesktopFieldProbe::trusted()
{
    return m_inserter.trusted() && AccessibilityBus::isEnabled();
}

ProbedApp DesktopFieldProbe::probeFrontmost()
{
    // Our windows are known by their process, whatever desktop entry names them.
    if (FrontmostApp::application().pid == static_cast<pid_t>(QCoreApplication::applicationPid()))
        return ProbedApp {m_ownAppId, m_ownAppId, false};
    // Reached only for other processes: a bus read of a window of ours would wait for the very
    // thread that has to answer it.
    const LearningProbe::Result result = LearningProbe::probeFrontmost();
    return ProbedApp {result.appId, result.appName, result.readable};
}

std::optional<std::string> DesktopFieldProbe::browserHost(const std::string& appId)
{
    if (!BrowserSite::isKnown(appId))
        return std::nullopt;
    // Reads whatever has the focus now, so `appId` should be the application in front.
    return BrowserSite::host(appId, LearningProbe::focusedElement());
}

bool DesktopFieldProbe::isKnownBrowser(const std::string& appId)
{
    return BrowserSite::isKnown(appId);
}

bool DesktopFieldProbe::paste(const std::string& text)
{
    return m_inserter.pasteExactly(text, std::nullopt);
}

std::optional<ProbeTarget> DesktopFieldProbe::locate(const std::string& text)
{
    auto found = InPlaceReplacer::locate(text);
    if (!found)
        return std::nullopt;
    return probeTargetOf(std::move(*found));
}

// The result carries the range and text after the replacement; later calls need it, since `target`
// still describes the old ones.
std::optional<ProbeTarget> DesktopFieldProbe::replaceViaAccessibility(
    const ProbeTarget& target, const std::string& with)
{
    const auto bus = busTargetOf(target);
    if (!bus)
        return std::nullopt;
    auto replaced = InPlaceReplacer::replaceViaAccessibility(*bus, with);
    if (!replaced)
        return std::nullopt;
    // The same element keeps the same handle.
    return ProbeTarget {target.element, static_cast<std::size_t>(replaced->range.location),
        static_cast<std::size_t>(replaced->range.length), replaced->text};
}

// Asks for the focus anew each time; with nothing focused the answer is false.
bool DesktopFieldProbe::isFocused(const ProbeElement& element)
{
    const auto* bus = dynamic_cast<const BusElement*>(&element);
    const auto focused = LearningProbe::focusedElement();
    return bus && focused && *focused == bus->element;
}

bool DesktopFieldProbe::holds(const ProbeTarget& target)
{
    const auto bus = busTargetOf(target);
    return bus && InPlaceReplacer::verify(bus->element, bus->range, bus->text);
}

bool DesktopFieldProbe::select(const ProbeTarget& target)
{
    const auto bus = busTargetOf(target);
    return bus && InPlaceReplacer::select(*bus);
}

// False for a foreign handle too, as in `holds`: a false from one does not mean a true from the
// other.
bool DesktopFieldProbe::isGone(const ProbeTarget& target)
{
    const auto bus = busTargetOf(target);
    return bus && InPlaceReplacer::isGone(*bus);
}

bool DesktopFieldProbe::pressBackspace()
{
    // Calling an empty `std::function` throws, so without a callback this reports that nothing was
    // pressed.
    return m_pressBackspace && m_pressBackspace();
}

} // namespace zorvi

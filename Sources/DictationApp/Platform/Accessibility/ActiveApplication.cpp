#include "Platform/Accessibility/ActiveApplication.h"

#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/BusApplication.h"
#include "Platform/Accessibility/SilentApplications.h"

#include <atspi/atspi.h>

#include <memory>
#include <vector>

#include <unistd.h>

namespace zorvi {

namespace {

constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* nullPath = "/org/a11y/atspi/null";

bool refersToObject(const AccessibleAddress& address)
{
    return !address.empty() && address.path != nullPath;
}

// The applications the registry lists, with their processes, ours left out.
std::vector<BusApplication> otherApplications()
{
    std::vector<BusApplication> others = BusApplication::listed();
    const pid_t own = getpid();
    std::erase_if(others, [own](const BusApplication& app) { return app.pid == own; });
    return others;
}

} // namespace

std::optional<ActiveApplication> ActiveApplication::current()
{
    return look().active;
}

ActiveApplication::Look ActiveApplication::look()
{
    auto apps = otherApplications();
    // One that left a call unanswered earlier in this dictation is not asked
    // again: its answer counts as missed, as it would be once more.
    AccessibleCalls::countUnanswered(
        std::erase_if(apps, [](const BusApplication& app) { return SilentApplications::noted(app.address.busName); }));
    // Each application's windows, then every window's states and title with
    // the names of the applications that have windows: two round trips, each
    // into all applications at once. A program that does not answer is asked
    // one call only, so that it costs a look one call's time-out.
    std::vector<std::unique_ptr<AccessibleCalls>> roots;
    std::vector<AccessibleCalls::Read> childReads;
    for (const BusApplication& app : apps) {
        roots.push_back(std::make_unique<AccessibleCalls>(app.address));
        childReads.push_back(roots.back()->method(accessibleInterface, "GetChildren"));
    }
    struct Window {
        std::size_t app;
        std::unique_ptr<AccessibleCalls> calls;
        AccessibleAddress address;
        AccessibleCalls::Read states;
        AccessibleCalls::Read title;
    };
    std::vector<Window> windows;
    std::vector<std::optional<AccessibleCalls::Read>> nameReads(roots.size());
    // Whether each application answered every call that could find its window active.
    std::vector<bool> answered(roots.size(), true);
    for (std::size_t index = 0; index < roots.size(); ++index) {
        roots[index]->wait();
        answered[index] = !roots[index]->unanswered(childReads[index]);
        if (!answered[index])
            SilentApplications::note(apps[index].address.busName);
        for (auto& window : roots[index]->objects(childReads[index]).value_or(std::vector<AccessibleAddress> {})) {
            if (!refersToObject(window))
                continue;
            if (!nameReads[index])
                nameReads[index] = roots[index]->property(accessibleInterface, "Name");
            auto calls = std::make_unique<AccessibleCalls>(window);
            const auto states = calls->method(accessibleInterface, "GetState");
            const auto title = calls->property(accessibleInterface, "Name");
            windows.push_back({index, std::move(calls), std::move(window), states, title});
        }
    }
    std::optional<ActiveApplication> found;
    std::size_t foundApp = 0;
    for (Window& window : windows) {
        window.calls->wait();
        if (window.calls->unanswered(window.states)) {
            SilentApplications::note(apps[window.app].address.busName);
            answered[window.app] = false;
        }
        const auto states = window.calls->states(window.states);
        if (!states || (*states >> ATSPI_STATE_ACTIVE & 1U) == 0)
            continue;
        // Two applications' windows both marked active: one of them keeps a
        // mark it should have dropped, and nothing tells which.
        if (found && foundApp != window.app) {
            SilentApplications::foundInFront(std::nullopt);
            return Look {std::nullopt, true, {}};
        }
        if (found)
            continue;
        foundApp = window.app;
        roots[window.app]->wait();
        found = ActiveApplication {roots[window.app]->text(*nameReads[window.app]).value_or(""), apps[window.app].pid,
            window.address, window.calls->text(window.title).value_or("")};
    }
    // The one found in front is the target, waited for when busy later on.
    SilentApplications::foundInFront(found ? std::optional(apps[foundApp].address.busName) : std::nullopt);
    Look look {found, false, {}};
    for (std::size_t index = 0; !found && index < apps.size(); ++index) {
        if (answered[index])
            look.notInFront.push_back(apps[index].address.busName);
    }
    return look;
}

} // namespace zorvi

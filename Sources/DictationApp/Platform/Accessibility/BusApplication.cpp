#include "Platform/Accessibility/BusApplication.h"

#include "Platform/Accessibility/AccessibleCalls.h"

#include <fstream>
#include <memory>
#include <string>

namespace zorvi {

namespace {

// A sandboxed program reaches the bus through a proxy of it, and the bus
// daemon names the proxy's process: that one is not the program, and would
// pass the program's own clipboard fetch off as another's. A process whose
// name cannot be read cannot be vouched for either.
bool programsOwn(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name))
        return false;
    return name != "xdg-dbus-proxy";
}

} // namespace

std::vector<BusApplication> BusApplication::listed()
{
    constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
    constexpr const char* nullPath = "/org/a11y/atspi/null";
    AccessibleCalls registry({registryBusName, rootPath});
    const auto children = registry.method(accessibleInterface, "GetChildren");
    registry.wait();
    std::vector<AccessibleAddress> addresses;
    for (auto& app : registry.objects(children).value_or(std::vector<AccessibleAddress> {})) {
        if (!app.empty() && app.path != nullPath)
            addresses.push_back(std::move(app));
    }
    // The bus daemon knows each one's process; it answers, and once per name.
    std::vector<std::unique_ptr<AccessibleCalls>> questions;
    std::vector<AccessibleCalls::Read> reads;
    for (const auto& app : addresses) {
        questions.push_back(std::make_unique<AccessibleCalls>(app));
        reads.push_back(questions.back()->processId());
    }
    std::vector<BusApplication> apps;
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        questions[index]->wait();
        const auto process = questions[index]->number(reads[index]);
        const auto pid = process && *process > 0 ? std::optional(static_cast<pid_t>(*process)) : std::nullopt;
        apps.push_back({std::move(addresses[index]), pid && programsOwn(*pid) ? pid : std::nullopt});
    }
    return apps;
}

} // namespace zorvi

#include "Platform/Accessibility/BusApplication.h"

#include "Platform/Accessibility/AccessibleCalls.h"

#include <memory>

namespace zorvi {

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
        apps.push_back({std::move(addresses[index]),
            process && *process > 0 ? std::optional(static_cast<pid_t>(*process)) : std::nullopt});
    }
    return apps;
}

} // namespace zorvi

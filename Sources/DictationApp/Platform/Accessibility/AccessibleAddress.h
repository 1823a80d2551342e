#pragma once

#include <string>

namespace zorvi {

// Where an object lives on the accessibility bus: its application's bus name
// and its path there. Two addresses are the same object of the same
// application; an application that ended leaves addresses that answer nothing.
struct AccessibleAddress {
    std::string busName {};
    std::string path {};

    bool empty() const { return busName.empty() || path.empty(); }
    bool operator==(const AccessibleAddress&) const = default;
    bool operator<(const AccessibleAddress& other) const
    {
        return busName != other.busName ? busName < other.busName : path < other.path;
    }
};

// The registry's object that lists the applications, and each application's root.
inline constexpr const char* registryBusName = "org.a11y.atspi.Registry";
inline constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";

} // namespace zorvi

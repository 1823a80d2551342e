#pragma once

#include "Support/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// One app or website of the service's style catalogue.
struct StyleTarget {
    std::string id;
    std::string name;
    std::string nameAr;
    // "app:" followed by an application id, or "site:" followed by a host.
    std::vector<std::string> keys;
    // The style category raw value the service gives it.
    std::optional<std::string> category;

    static StyleTarget fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const StyleTarget&) const = default;
};

} // namespace zorvi

#pragma once

#include "Styles/StyleCategory.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// One row of the styles page: a target of the service's catalogue, or an app or
// website the user placed in a category of their own accord.
struct StyleApp {
    // The target's id, or the one key of the user's own row.
    std::string id;
    // The target's name, or the user's key without its "site:" or "app:" prefix.
    std::string name;
    std::vector<std::string> keys;
    // The catalogue's category of a target (other when it gives none it knows); none for the user's own row.
    std::optional<StyleCategory> builtIn;

    bool isUserOwn() const { return !builtIn; }
    // The website of the user's own site row.
    std::optional<std::string> host() const;

    bool operator==(const StyleApp&) const = default;
};

} // namespace zorvi

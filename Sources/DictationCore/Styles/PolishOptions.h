#pragma once

#include "Styles/PolishOption.h"
#include "Support/Json.h"

#include <string>
#include <vector>

namespace zorvi {

// How the polish transform rewrites: seven switches and the user's own instructions.
struct PolishOptions {
    bool concise {true};
    bool clarify {true};
    bool readable {true};
    bool structure {true};
    bool keepVoice {true};
    bool mainIdea {false};
    bool strengthen {false};
    std::vector<std::string> instructions;

    static PolishOptions standard() { return {}; }

    bool& operator[](PolishOption option);
    bool operator[](PolishOption option) const;

    // Starts from `standard`: each unreadable switch keeps its standard value and
    // unreadable instructions read as none; only a value that is not an object fails.
    static PolishOptions fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const PolishOptions&) const = default;
};

} // namespace zorvi

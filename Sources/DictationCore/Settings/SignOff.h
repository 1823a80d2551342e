#pragma once

#include "Support/Json.h"

#include <optional>
#include <string>

namespace zorvi {

// The line under an e-mail: a typed name, or the text of one of the user's snippets.
struct SignOff {
    std::optional<std::string> name;
    std::optional<std::string> snippetId;

    static SignOff fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const SignOff&) const = default;
};

} // namespace zorvi

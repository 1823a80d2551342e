#pragma once

#include "Settings/SignOff.h"
#include "Styles/StyleChoice.h"
#include "Support/Json.h"

#include <map>
#include <string>

namespace zorvi {

// The "styles" part of the settings: the starting style per style key and the e-mail sign-off.
struct StyleSettingsModel {
    std::map<std::string, StyleChoice> starting;
    SignOff signOff;

    // No starting choices and a sign-off with neither a name nor a snippet.
    static StyleSettingsModel empty() { return {}; }

    // A starting choice that is not an object makes the whole model unreadable.
    static StyleSettingsModel fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const StyleSettingsModel&) const = default;
};

} // namespace zorvi

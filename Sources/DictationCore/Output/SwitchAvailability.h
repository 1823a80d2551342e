#pragma once

#include <string>
#include <string_view>

namespace zorvi {

class Defaults;

// Remembers, per site ("site:" and a normalised host) or application ("app:"
// and its id), whether replacing text in place worked there.
class SwitchAvailability {
public:
    SwitchAvailability(std::string storageKey, Defaults& defaults);

    // A later record for the same key replaces the earlier one; an empty key
    // is not recorded.
    void record(std::string_view key, std::string_view name, bool inPlace);

private:
    std::string m_storageKey;
    Defaults& m_defaults;
};

} // namespace zorvi

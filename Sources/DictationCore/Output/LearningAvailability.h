#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

class Defaults;

// Remembers, per application, whether its focused field could be read, so that
// the settings can list where learning from corrections works.
class LearningAvailability {
public:
    struct Entry {
        std::string appId {};
        std::string name {};
        bool readable {false};

        bool operator==(const Entry&) const = default;
    };

    LearningAvailability(std::string key, Defaults& defaults);

    // A later record for the same application replaces the earlier one; an
    // empty id is not recorded.
    void record(std::string_view appId, std::string_view appName, bool readable);
    // Sorted by name without regard to case; equal names keep the stored order.
    std::vector<Entry> all() const;

private:
    std::string m_key;
    Defaults& m_defaults;
};

} // namespace zorvi

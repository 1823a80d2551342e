#pragma once

#include "Interface/Lang.h"
#include "Onboarding/ChecklistItem.h"

#include <set>
#include <string>
#include <vector>

namespace zorvi {

struct ProfileView;

// The getting-started card's state for one account.
struct GettingStarted {
    std::set<ChecklistItem> done {};
    std::set<ChecklistItem> skipped {};
    // Closed for good.
    bool closed {false};

    static std::string title(Lang lang);
    static std::string label(ChecklistItem item, Lang lang);

    std::vector<ChecklistItem> items() const { return {allChecklistItems.begin(), allChecklistItems.end()}; }
    // Skipped items do not count.
    int doneCount() const;
    // Shown until closed or until nothing is left that is neither done nor skipped.
    bool visible() const;
    // "1 of 3", with Western digits in both languages.
    std::string count(Lang lang) const;
    // What the profile shows the user did already: a dictionary word or
    // correction, and a tone. Added for display only, never stored.
    GettingStarted counting(const ProfileView& profile) const;

    bool operator==(const GettingStarted&) const = default;
};

} // namespace zorvi

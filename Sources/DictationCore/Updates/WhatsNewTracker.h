#pragma once

#include "Support/Diagnostics.h"
#include "Updates/WhatsNewEntry.h"

#include <functional>
#include <optional>
#include <string>

namespace zorvi {

class Defaults;

// The What's New card's launch check and its one showing, over the
// preference "lastSeenVersion" (written here only). Main thread only.
class WhatsNewTracker final {
public:
    static constexpr std::string_view lastSeenKey = "lastSeenVersion";

    // What the launch knows.
    struct Launch {
        // An installed application; a build folder has no card and writes nothing.
        bool isAppBundle {false};
        // The application's display version, as the bundle gives it.
        std::optional<std::string> currentVersion;
        // The resource's text; nothing when it is missing or unreadable.
        std::optional<std::string> resource;
        bool hadPriorInstall {false};
    };

    enum class Outcome {
        // Outside a bundle, or a version that does not parse: nothing at all.
        skipped,
        // An entry is pending: show it once the application is idle.
        due,
        // Recorded as seen.
        notDue,
        // The list is missing or damaged: nothing shown, nothing recorded,
        // so the card still comes once the resource is mended.
        listFailed,
    };

    struct Pending {
        WhatsNewEntry entry;
        // The application's version, recorded once shown.
        std::string version;
        bool operator==(const Pending&) const = default;
    };

    WhatsNewTracker(Defaults& defaults, Diagnostics updateLog);

    Outcome check(const Launch& launch);
    // Shows the pending entry through `show` when the application is idle
    // and no sign-in or onboarding window is in the way; then records the
    // application's version as seen. False when nothing was shown.
    bool showIfIdle(bool isIdle, bool windowInTheWay, const std::function<void(const WhatsNewEntry&)>& show);

    const std::optional<Pending>& pending() const { return m_pending; }

private:
    Defaults& m_defaults;
    Diagnostics m_log;
    std::optional<Pending> m_pending;
};

} // namespace zorvi

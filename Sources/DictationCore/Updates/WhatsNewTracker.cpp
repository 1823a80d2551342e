/*
 * Decides at launch whether the card is due and holds the entry until the application can show it.
 * check comes first: it leaves an entry pending or records the version at once, and showIfIdle
 * later consumes that entry and records its version.
 */
#include "Updates/WhatsNewTracker.h"

#include "Support/Defaults.h"
#include "Updates/AppVersion.h"
#include "Updates/WhatsNew.h"

namespace zorvi {

WhatsNewTracker::WhatsNewTracker(Defaults& defaults, Diagnostics updateLog)
    : m_defaults(defaults)
    , m_log(std::move(updateLog))
{ }

WhatsNewTracker::Outcome WhatsNewTracker::check(const Launch& launch)
{
    if (!launch.isAppBundle || !launch.currentVersion || !AppVersion::parse(*launch.currentVersion))
        return Outcome::skipped;
    const std::string& current = *launch.currentVersion;
    const auto entries = launch.resource ? WhatsNew::load(*launch.resource) : std::nullopt;
    if (!entries) {
        // Recording the version here would hide this release's card for good.
        m_log.error(std::string("update: whats-new list ") + (launch.resource ? "damaged" : "missing or unreadable")
            + ", not recorded " + current);
        return Outcome::listFailed;
    }
    const auto lastSeen = WhatsNew::effectiveLastSeen(m_defaults.string(lastSeenKey), launch.hadPriorInstall);
    if (auto entry = WhatsNew::shouldShow(lastSeen, current, *entries)) {
        // The preference stays unwritten until the card is shown, so quitting before then leaves
        // it due at the next launch.
        m_pending = Pending {std::move(*entry), current};
        m_log.log("update: whats-new due " + current);
        return Outcome::due;
    }
    // Also reached after a downgrade: last seen 0.5.0 with 0.4.0 running stores the lower 0.4.0.
    m_defaults.set(lastSeenKey, current);
    m_log.log("update: whats-new not due " + current);
    return Outcome::notDue;
}

bool WhatsNewTracker::showIfIdle(
    bool isIdle, bool windowInTheWay, const std::function<void(const WhatsNewEntry&)>& show)
{
    if (!m_pending || !isIdle || windowInTheWay)
        return false;
    // The entry is taken out before the callback runs, so a nested call from show finds nothing
    // pending and returns false.
    const Pending pending = std::move(*m_pending);
    m_pending.reset();
    show(pending.entry);
    m_defaults.set(lastSeenKey, pending.version);
    m_log.log("update: whats-new shown " + pending.version);
    return true;
}

} // namespace zorvi

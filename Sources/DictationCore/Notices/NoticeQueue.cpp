/*
 * Admits notices, holds them in a short line and presents them one at a time. An offer is checked
 * against the switches, the caps and the notices already held, then joins m_line; pump moves an
 * entry from there into m_current, counts the show, saves the counters, and calls the presenter
 * and the sound player. Until dismissed clears m_current, pump presents nothing more, so whoever
 * takes a notice off the screen must call it. Caps are checked twice, on offer and again just
 * before the show, because other shows may be counted in between.
 */
#include "Notices/NoticeQueue.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zorvi {

namespace {

// Seven days of 86400 seconds; the longer span below is eight, so pruning never removes a show
// that the weekly cap still counts.
constexpr double secondsPerWeek = 604800;
// Shows older than this no longer matter to any cap but the total.
constexpr double keptShowSeconds = 691200;

double unixSeconds(TimePoint time)
{
    return Seconds(time.time_since_epoch()).count();
}

} // namespace

// The store must not be null, since it is read here. m_store is declared before m_counters, so it
// is already set when load runs, while the parameter has been moved from.
NoticeQueue::NoticeQueue(std::shared_ptr<NoticeCountersStore> store, Now clock, TimeZoneSource timeZone,
    std::function<bool(NoticeCategory)> isEnabled, std::function<bool()> canShow)
    : m_store(std::move(store))
    , m_clock(std::move(clock))
    , m_timeZone(std::move(timeZone))
    , m_isEnabled(std::move(isEnabled))
    , m_canShow(std::move(canShow))
    , m_counters(m_store->load())
{ }

// Errors, permissions and results of the user's own actions cannot be switched off.
NoticePolicy NoticeQueue::effectivePolicy(const Notice& notice, const NoticePolicy& policy)
{
    if (!notice.isProtected())
        return policy;
    // Clearing isMutable puts the notice ahead of mutable ones in pump and makes it the last
    // choice in dropIndex. The caps are left as they are, so protected notices still obey them.
    NoticePolicy effective = policy;
    effective.isMutable = false;
    effective.category.reset();
    return effective;
}

// The least important entry: a mutable one that is no celebration, then any
// mutable one, then the oldest.
std::size_t NoticeQueue::dropIndex(const std::vector<Waiting>& line)
{
    const auto index = [&](auto predicate) -> std::optional<std::size_t> {
        const auto found = std::find_if(line.begin(), line.end(), predicate);
        if (found == line.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - line.begin());
    };
    // Each search runs from the front, so the oldest match goes first. With a protected notice, a
    // celebration and a plain mutable one in line, the plain one is dropped even if it is the
    // newest.
    if (auto plain = index([](const Waiting& w) { return w.policy.isMutable && !w.notice.isClaimedMilestone(); }))
        return *plain;
    if (auto anyMutable = index([](const Waiting& w) { return w.policy.isMutable; }))
        return *anyMutable;
    return 0;
}

// `pending` counts notices of the same kind already waiting, which will use
// up the caps before this one does.
bool NoticeQueue::allowed(const Notice& notice, const NoticePolicy& policy, std::size_t pending) const
{
    if (policy.isMutable && policy.category && !m_isEnabled(*policy.category))
        return false;
    const double now = unixSeconds(m_clock());
    const auto pendingCount = static_cast<std::int64_t>(pending);

    NoticeKindCounter counter;
    if (const auto found = m_counters.kinds.find(std::string(notice.kindName())); found != m_counters.kinds.end())
        counter = found->second;
    // A show after `now` (the clock moved back) counts only towards the total.
    std::vector<double> shows;
    std::copy_if(counter.shows.begin(), counter.shows.end(), std::back_inserter(shows),
        [now](double show) { return show <= now; });

    // The total is kept apart from the list of shows, so it survives pruning. With a cap of 3, two
    // past shows and one pending give 3, and the notice is refused.
    if (policy.maxTotal && counter.total + pendingCount >= *policy.maxTotal)
        return false;
    if (policy.maxPerLocalDay) {
        const std::string zone = m_timeZone ? m_timeZone() : std::string {};
        // If today's day has no value, no past show matches it, and only the pending notices count
        // against the daily cap.
        const auto today = m_days.day(now, zone);
        const auto sameDay = std::count_if(
            shows.begin(), shows.end(), [&](double show) { return today && m_days.day(show, zone) == today; });
        if (sameDay + pendingCount >= *policy.maxPerLocalDay)
            return false;
    }
    if (policy.maxPerWeek) {
        // The week rolls: a show exactly 604800 seconds old no longer counts.
        const auto thisWeek
            = std::count_if(shows.begin(), shows.end(), [now](double show) { return now - show < secondsPerWeek; });
        if (thisWeek + pendingCount >= *policy.maxPerWeek)
            return false;
    }
    if (policy.minGap) {
        if (!shows.empty() && now - *std::max_element(shows.begin(), shows.end()) < policy.minGap->count())
            return false;
        // A waiting notice of the same kind will be shown first and start the gap anew, so this
        // one could not follow it at once.
        if (pending > 0)
            return false;
    }
    return true;
}

bool NoticeQueue::accepts(const Notice& notice, const NoticePolicy& policy, std::size_t pending) const
{
    if (!allowed(notice, policy, pending))
        return false;
    // An empty m_current equals no notice, so this refuses only a repeat of the one on screen.
    if (m_current == notice)
        return false;
    return std::none_of(m_line.begin(), m_line.end(), [&](const Waiting& w) { return w.notice == notice; });
}

bool NoticeQueue::offer(const Notice& notice, const NoticePolicy& policy)
{
    const NoticePolicy effective = effectivePolicy(notice, policy);
    // Pending is 0 here, so only past shows count against the caps; pump applies them again when
    // the turn comes.
    if (!accepts(notice, effective, 0))
        return false;
    m_line.push_back(Waiting {notice, effective});
    if (m_line.size() > maxWaiting) {
        const std::size_t drop = dropIndex(m_line);
        // accepts has ruled out an equal notice in line, so equality can only mean the entry just
        // added.
        const bool droppedItself = m_line[drop].notice == notice;
        m_line.erase(m_line.begin() + static_cast<std::ptrdiff_t>(drop));
        if (droppedItself)
            return false;
    }
    pump();
    return m_current == notice
        || std::any_of(m_line.begin(), m_line.end(), [&](const Waiting& w) { return w.notice == notice; });
}

bool NoticeQueue::allows(const Notice& notice, const NoticePolicy& policy) const
{
    const NoticePolicy effective = effectivePolicy(notice, policy);
    const auto pending = static_cast<std::size_t>(std::count_if(
        m_line.begin(), m_line.end(), [&](const Waiting& w) { return w.notice.kind() == notice.kind(); }));
    if (!accepts(notice, effective, pending))
        return false;
    if (m_line.size() < maxWaiting)
        return true;
    // Plays the drop through on a copy. When three protected notices wait, a new mutable one sits
    // at index 3 of 4 and would be dropped itself, so the answer is false.
    std::vector<Waiting> withNew = m_line;
    withNew.push_back(Waiting {notice, effective});
    return dropIndex(withNew) != withNew.size() - 1;
}

bool NoticeQueue::withdraw(const Notice& notice)
{
    // Only the line is changed. A matching m_current stays set, and blocks the next show, until
    // dismissed is called.
    std::erase_if(m_line, [&](const Waiting& w) { return w.notice == notice; });
    return m_current == notice;
}

bool NoticeQueue::withdrawMilestones()
{
    std::erase_if(m_line, [](const Waiting& w) { return w.notice.isClaimedMilestone(); });
    return m_current && m_current->isClaimedMilestone();
}

void NoticeQueue::dismissed()
{
    m_current.reset();
    pump();
}

void NoticeQueue::pump()
{
    while (!m_current) {
        if (!m_canShow() || m_line.empty())
            return;
        auto next = std::find_if(m_line.begin(), m_line.end(), [](const Waiting& w) { return !w.policy.isMutable; });
        if (next == m_line.end())
            next = m_line.begin();
        // Copied before the erase, which invalidates the iterator and destroys or overwrites the
        // element it points to.
        const Waiting entry = *next;
        m_line.erase(next);
        // Its caps may have filled while it waited; then it goes without a word.
        if (!allowed(entry.notice, entry.policy, 0))
            continue;
        // The show is counted and m_current set before the presenter runs, so a call back into the
        // queue from there sees this notice as current.
        recordShow(entry.notice);
        m_current = entry.notice;
        if (m_onPresent)
            m_onPresent(entry.notice);
        if (const auto sound = entry.notice.sound(); sound && m_sounds)
            m_sounds->play(*sound);
    }
}

void NoticeQueue::recordShow(const Notice& notice)
{
    const double now = unixSeconds(m_clock());
    NoticeKindCounter& counter = m_counters.kinds[std::string(notice.kindName())];
    counter.total += 1;
    // Shows dated after now give a negative age and are kept. The negated test also removes a time
    // that is not a number, since every comparison with one is false.
    std::erase_if(counter.shows, [now](double show) { return !(now - show < keptShowSeconds); });
    counter.shows.push_back(now);
    m_store->save(m_counters);
}

std::vector<Notice> NoticeQueue::waiting() const
{
    std::vector<Notice> notices;
    for (const Waiting& entry : m_line)
        notices.push_back(entry.notice);
    return notices;
}

} // namespace zorvi

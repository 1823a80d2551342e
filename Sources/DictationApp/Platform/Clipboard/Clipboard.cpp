#include "Platform/Clipboard/Clipboard.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace zorvi {

namespace {

std::int64_t countOf(const std::map<pid_t, std::int64_t>& askers, pid_t pid)
{
    const auto found = askers.find(pid);
    return found == askers.end() ? 0 : found->second;
}

} // namespace

std::int64_t Clipboard::dataRequestsFrom(std::optional<pid_t> pid) const
{
    if (!m_tellsAskers || !pid || *pid <= 0)
        return dataRequests();
    return countOf(m_askers, *pid) + countOf(m_askers, 0);
}

std::int64_t Clipboard::toldRequestsFrom(std::optional<pid_t> pid) const
{
    if (!m_tellsAskers || !pid || *pid <= 0)
        return 0;
    return countOf(m_askers, *pid);
}

std::optional<pid_t> Clipboard::processOf(std::uint64_t) const
{
    return std::nullopt;
}

void Clipboard::countAsker(std::optional<pid_t> pid)
{
    ++m_askers[pid && (*pid > 0 || *pid == anotherProcess) ? *pid : 0];
}

void Clipboard::countFormsAsker(pid_t pid)
{
    if (pid <= 0)
        return;
    // Every program asks as it pastes: only an ask before the keys, in
    // `awaitFormsAsked`, tells one that asks at each new owner.
    m_formsAskers.insert(pid);
    Q_EMIT formsAsked();
}

void Clipboard::newContent()
{
    // A target awaited in vain that asked for the forms since, but fetched
    // nothing, asked late and dropped the paste key: it was busy then.
    if (const auto awaited = std::exchange(m_awaitedInVain, std::nullopt);
        awaited && m_formsAskers.count(awaited->pid) > 0 && toldRequestsFrom(awaited->pid) == awaited->fetched)
        m_asksForms[awaited->pid].late = true;
    m_formsAskers.clear();
}

Clipboard::Waited Clipboard::awaitFormsAsked(std::optional<pid_t> pid, Target target, std::chrono::milliseconds limit)
{
    if (!m_seesFormsAsked) {
        if (target == Target::other)
            return Waited::no;
        // The compositor tells the target of our content as it announces it;
        // the target takes it in within the bound after that. Our own event
        // loop serves every request meanwhile.
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &Clipboard::announced, &loop, [&] { deadline.start(limit); });
        deadline.start(announcedToClients() ? limit : announcedLimit + limit);
        loop.exec();
        return Waited::yes;
    }
    if (!m_tellsAskers || !pid || *pid <= 0)
        return Waited::no;
    const pid_t asker = *pid;
    const auto asked = [&] { return m_formsAskers.count(asker) > 0; };
    if (asked())
        return Waited::no;
    Asking& asking = m_asksForms[asker];
    const int waits = target == Target::terminal || asking.late ? unansweredWaits : 1;
    if (!asking.seen && asking.unanswered >= waits)
        return Waited::no;
    // Our own event loop serves every request meanwhile, the one awaited too.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &Clipboard::formsAsked, &loop, [&] {
        if (asked())
            loop.quit();
    });
    deadline.start(asking.seen ? std::max(limit, seenAskingLimit) : limit);
    loop.exec();
    // One that asked once is awaited from then on, though it may be late at
    // a loaded moment; one busy at its first waits is not struck off for it.
    if (asked()) {
        asking.seen = true;
    } else {
        ++asking.unanswered;
        m_awaitedInVain = AwaitedInVain {asker, toldRequestsFrom(asker)};
    }
    return Waited::yes;
}

} // namespace zorvi

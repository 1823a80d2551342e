#include "QtSupport/RestingTicker.h"

#include <QAbstractEventDispatcher>

namespace zorvi::app {

namespace {

// Wake-ups this soon after a tick are its own (answers to what it asked, events it posted).
constexpr std::chrono::milliseconds settling {100};

} // namespace

RestingTicker::RestingTicker(Intervals intervals, std::function<void()> tick, std::function<bool()> atRest)
    : m_intervals(intervals)
    , m_tick(std::move(tick))
    , m_atRest(std::move(atRest))
{
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(m_intervals.busy);
    connect(&m_timer, &QTimer::timeout, this, [this] { ticked(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { mainThreadAwake(); });
}

void RestingTicker::start()
{
    m_resting = false;
    m_timer.start(m_intervals.busy);
}

void RestingTicker::ticked()
{
    m_tick();
    const bool rest = m_atRest();
    m_tickedAt.start();
    if (rest == m_resting)
        return;
    m_resting = rest;
    m_timer.start(rest ? m_intervals.rest : m_intervals.busy);
}

void RestingTicker::mainThreadAwake()
{
    // The resting tick's own wake-up leaves it be: it is about to run. So do
    // the turns of the loop that finish the tick's own work (events it posted).
    if (!m_resting || !m_timer.isActive() || m_timer.remainingTimeAsDuration() <= m_intervals.busy
        || m_tickedAt.elapsed() < settling.count())
        return;
    m_resting = false;
    m_timer.start(m_intervals.busy);
}

} // namespace zorvi::app

#include "QtSupport/RestingTicker.h"

#include <QAbstractEventDispatcher>

namespace zorvi::app {

namespace {

// Wake-ups this soon after a tick are mostly its own (answers to what it asked, events it posted).
constexpr std::chrono::milliseconds settling {100};

} // namespace

RestingTicker::RestingTicker(std::chrono::milliseconds busy, std::function<void()> tick, Resting resting)
    : m_busy(busy)
    , m_tick(std::move(tick))
    , m_resting(std::move(resting))
{
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(m_busy);
    connect(&m_timer, &QTimer::timeout, this, [this] { ticked(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { mainThreadAwake(); });
}

void RestingTicker::start()
{
    m_rests = false;
    m_timer.start(m_busy);
}

void RestingTicker::ticked()
{
    m_tick();
    const std::chrono::milliseconds next = m_resting().value_or(m_busy);
    m_tickedAt.start();
    m_rests = next > m_busy;
    if (next != m_timer.intervalAsDuration())
        m_timer.start(next);
}

void RestingTicker::mainThreadAwake()
{
    // The resting tick's own wake-up leaves it be: it is about to run.
    if (!m_rests || !m_timer.isActive() || m_timer.remainingTimeAsDuration() <= m_busy)
        return;
    // So do the turns of the loop that finish the tick's own work, unless
    // something else came in them and left work to time: that must not wait
    // for the rest to end. The loop says it is awake once the events that woke
    // it have run, so asking again finds the work they left.
    if (m_tickedAt.elapsed() < settling.count() && m_resting().has_value())
        return;
    m_rests = false;
    m_timer.start(m_busy);
}

} // namespace zorvi::app

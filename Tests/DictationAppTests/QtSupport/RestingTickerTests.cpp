#include "QtSupport/RestingTicker.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace zorvi::app {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// A ticker whose ticks note the interval they came at; the event loop runs as
// the application's does (blocking between wake-ups), until a tick ends it.
struct Ticking {
    // How long the ticker may rest after a tick; none while there is work to time.
    std::optional<milliseconds> rest;
    std::vector<milliseconds> ticks;
    std::function<bool()> enough = [] { return false; };
    QEventLoop loop;
    RestingTicker ticker;

    explicit Ticking(milliseconds busy)
        : ticker(
            busy,
            [this] {
                ticks.push_back(ticker.interval());
                if (enough())
                    loop.quit();
            },
            [this] { return rest; })
    { }

    // Runs the loop until `until` holds after a tick (or `longest` passed).
    void run(std::function<bool()> until, milliseconds longest = 60s)
    {
        enough = std::move(until);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(longest);
        loop.exec();
    }
};

TEST(RestingTicker, TicksAtTheBusyIntervalUntilATickFindsNothingToTimeThenAtTheRestingOne)
{
    Ticking t(20ms);
    t.ticker.start();
    t.run([&] { return t.ticks.size() == 2; });
    EXPECT_EQ(t.ticks, (std::vector<milliseconds> {20ms, 20ms}));
    EXPECT_FALSE(t.ticker.resting());

    // A tick comes at the resting interval: its own wake-up does not count as
    // something happening (other wake-ups of the test program may add busy ticks).
    t.rest = 300ms;
    t.run([&] { return t.ticks.back() == 300ms; });
    EXPECT_EQ(t.ticks.back(), 300ms);
    EXPECT_TRUE(t.ticker.resting());

    // Nothing left to ask from time to time: the rest lengthens from the next tick on.
    t.rest = 600ms;
    t.run([&] { return t.ticks.back() == 600ms; });
    EXPECT_EQ(t.ticks.back(), 600ms);
    EXPECT_TRUE(t.ticker.resting());

    // Work to time again: busy from the next tick on.
    t.rest.reset();
    const std::size_t before = t.ticks.size();
    t.run([&] { return t.ticks.size() == before + 2; });
    EXPECT_EQ(t.ticks.back(), 20ms);
    EXPECT_FALSE(t.ticker.resting());
    t.ticker.stop();
}

TEST(RestingTicker, AnythingThatWakesTheMainThreadAtRestBringsTheNextTickWithinTheBusyInterval)
{
    Ticking t(20ms);
    t.rest = 60s;
    t.ticker.start();
    // The first tick finds nothing to time; then something arrives from another
    // part of the program (a device change, a socket's message, a click).
    t.run([&] {
        if (t.ticks.size() == 1)
            QTimer::singleShot(300ms, [] {});
        return t.ticks.size() == 2;
    });
    EXPECT_EQ(t.ticks, (std::vector<milliseconds> {20ms, 20ms}));
    EXPECT_TRUE(t.ticker.resting()) << "the tick after the wake-up found nothing to time either";
    t.ticker.stop();
}

// Work that arrives in the moment after a resting tick, when the wake-ups
// are mostly the tick's own, is timed promptly all the same: it does not wait
// for the minute's rest to end.
TEST(RestingTicker, WorkThatArrivesJustAfterARestingTickBringsTheNextTickWithinTheBusyInterval)
{
    Ticking t(20ms);
    t.rest = 60s;
    t.ticker.start();
    t.run(
        [&] {
            // A message that starts work to time comes 30 ms after the first tick.
            if (t.ticks.size() == 1)
                QTimer::singleShot(30ms, [&] { t.rest.reset(); });
            return t.ticks.size() == 2;
        },
        10s);
    EXPECT_EQ(t.ticks, (std::vector<milliseconds> {20ms, 20ms}));
    EXPECT_FALSE(t.ticker.resting());
    t.ticker.stop();
}

} // namespace
} // namespace zorvi::app

#pragma once

#include "Adapters/Typing/EventPump.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AtSpi.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace zorvi {

// How the typing adapters wait for a loaded application: a step over the
// accessibility bus that came to nothing while one of its calls went
// unanswered is asked again, with longer time-outs and the event loop running
// between the tries, until it answers or the bound passes. A step whose calls
// were all answered is taken at its word at once. Main thread.
namespace Patience {

// The time-out of the calls of every try after the first.
inline constexpr std::chrono::milliseconds patientTimeout {1000};
// All the waits of one operation together (an insertion, a replacement).
inline constexpr std::chrono::milliseconds limit {4000};
// The event loop's turn between two tries.
inline constexpr std::chrono::milliseconds gap {20};

// One bound for every step asked while it lasts, such as the steps of one
// insertion; nests (the outermost bound holds); per thread. A step asked
// outside any bound has one of its own.
class Bound {
public:
    explicit Bound(std::chrono::milliseconds total = limit);
    ~Bound();
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

    // When the outermost bound of this thread ends, or `total` from now when none.
    static std::chrono::steady_clock::time_point deadline(std::chrono::milliseconds total = limit);
    // Every call over the bus since the outermost bound of this thread began
    // was answered in time; false outside any bound.
    static bool allAnswered();

private:
    static const Bound* outermost();

    Bound* m_outer;
    std::chrono::steady_clock::time_point m_deadline;
    std::uint64_t m_unansweredBefore;
};

// `step` takes the time-out of its calls and gives something that converts to
// false when it came to nothing. Every step gets one try, even past the bound.
template <typename Step> auto ask(const Step& step)
{
    using namespace std::chrono;
    const auto deadline = Bound::deadline();
    std::uint64_t unanswered = AccessibleCalls::unanswered();
    auto outcome = step(AtSpi::defaultTimeout);
    while (!outcome && AccessibleCalls::unanswered() != unanswered) {
        EventPump::runFor(gap);
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= milliseconds(0))
            break;
        unanswered = AccessibleCalls::unanswered();
        outcome = step(std::min(patientTimeout, left));
    }
    return outcome;
}

} // namespace Patience

} // namespace zorvi

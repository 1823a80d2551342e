/*
 * Keeps a chain of nested bounds per thread, linked through `m_outer` from `innermost`.
 * Construction pushes and destruction pops, so bounds must end in reverse order, as scoped objects
 * do; the queries walk to the outermost.
 */
#include "Adapters/Typing/Patience.h"

namespace zorvi::Patience {

namespace {

// The innermost bound of this thread; nullptr outside any.
thread_local Bound* innermost = nullptr;

} // namespace

Bound::Bound(std::chrono::milliseconds total)
    : m_outer(innermost)
    , m_deadline(std::chrono::steady_clock::now() + total)
    , m_unansweredBefore(AccessibleCalls::unanswered())
{
    innermost = this;
}

Bound::~Bound()
{
    innermost = m_outer;
}

const Bound* Bound::outermost()
{
    const Bound* outermost = innermost;
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    return outermost;
}

std::chrono::steady_clock::time_point Bound::deadline(std::chrono::milliseconds total)
{
    const Bound* bound = outermost();
    // Inside a bound `total` is ignored, so a nested step can neither lengthen nor shorten the
    // wait.
    return bound ? bound->m_deadline : std::chrono::steady_clock::now() + total;
}

bool Bound::allAnswered()
{
    const Bound* bound = outermost();
    return bound && AccessibleCalls::unanswered() == bound->m_unansweredBefore;
}

} // namespace zorvi::Patience

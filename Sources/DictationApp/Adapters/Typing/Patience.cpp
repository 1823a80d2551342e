#include "Adapters/Typing/Patience.h"

namespace zorvi::Patience {

namespace {

// The innermost bound of this thread; nullptr outside any.
thread_local Bound* innermost = nullptr;

} // namespace

Bound::Bound(std::chrono::milliseconds total)
    : m_outer(innermost)
    , m_deadline(std::chrono::steady_clock::now() + total)
{
    innermost = this;
}

Bound::~Bound()
{
    innermost = m_outer;
}

std::chrono::steady_clock::time_point Bound::deadline(std::chrono::milliseconds total)
{
    const Bound* outermost = innermost;
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    return outermost ? outermost->m_deadline : std::chrono::steady_clock::now() + total;
}

} // namespace zorvi::Patience

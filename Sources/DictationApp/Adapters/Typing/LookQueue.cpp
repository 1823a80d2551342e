#include "Adapters/Typing/LookQueue.h"

#include "Platform/Accessibility/AtSpi.h"

namespace zorvi {

LookQueue::LookQueue(std::string label)
    : m_queue(std::move(label))
{ }

LookQueue::~LookQueue()
{
    m_closing->store(true);
}

void LookQueue::enqueue(std::function<void()> look)
{
    m_queue.async([closing = m_closing, look = std::move(look)] {
        if (closing->load())
            return;
        // The connection lasts as long as the queue's thread: opening one
        // registers it on the bus, which is not worth doing for each look.
        thread_local AtSpi::OwnConnection own;
        look();
    });
}

} // namespace zorvi

#pragma once

#include "HistoryStore/HistoryQueue.h"
#include "Support/SerialQueue.h"

#include <string>

namespace zorvi {

// A labelled serial queue with its own worker thread. A `sync` from work
// already running on the queue runs in place instead of waiting for itself.
class DispatchHistoryQueue final : public HistoryQueue {
public:
    explicit DispatchHistoryQueue(std::string label)
        : m_queue(std::move(label))
    { }

    void async(Work work) override { m_queue.async(std::move(work)); }

protected:
    void runAndWait(const Work& work) override { m_queue.sync(work); }

private:
    SerialQueue m_queue;
};

} // namespace zorvi

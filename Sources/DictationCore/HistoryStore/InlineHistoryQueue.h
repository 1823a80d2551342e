#pragma once

#include "HistoryStore/HistoryQueue.h"

namespace zorvi {

// Runs every piece of work at once on the caller's thread, so that a store
// built on it has finished each operation when the operation returns.
class InlineHistoryQueue final : public HistoryQueue {
public:
    void async(Work work) override { work(); }

protected:
    void runAndWait(const Work& work) override { work(); }
};

} // namespace zorvi

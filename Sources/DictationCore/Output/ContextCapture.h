#pragma once

#include "Output/ContextCapturePort.h"
#include "Output/ContextSkipList.h"
#include "Support/SerialQueue.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zorvi {

class ContextReaderPort;

// Reads the text around the cursor off the main thread, so that a slow or
// hung application can delay a dictation's start by the budget at most.
class ContextCapture final : public ContextCapturePort {
public:
    using MonotonicNow = std::function<std::chrono::steady_clock::time_point()>;

    struct Setup {
        std::shared_ptr<ContextReaderPort> reader;
        // Nothing when the resource could not be loaded: then nothing is read.
        std::optional<ContextSkipList> skipList;
        // Our own desktop-file id; empty when unknown.
        std::string ownAppId;
        // Asked at every begin.
        std::function<bool()> isEnabled;
        std::chrono::duration<double> budget;
        MonotonicNow now {std::chrono::steady_clock::now};
    };

    explicit ContextCapture(Setup setup);

    // At once; the deadline of the result is fixed here, not when it is awaited.
    std::shared_ptr<PendingContext> begin() override;
    std::optional<TextContext> read();

private:
    void capture(const std::shared_ptr<PendingContext>& pending);

    const std::shared_ptr<ContextReaderPort> m_reader;
    const std::optional<ContextSkipList> m_skipList;
    const std::string m_ownAppId;
    const std::function<bool()> m_isEnabled;
    const std::chrono::steady_clock::duration m_budget;
    const MonotonicNow m_now;
    std::mutex m_lock;
    // From a begin that queued a read until that read returns, however long
    // the waiter waited: at most one read is in flight.
    bool m_busy {false};
    // Last, so that reads still queued finish while the rest is alive.
    SerialQueue m_queue {"com.zorvi.context"};
};

} // namespace zorvi

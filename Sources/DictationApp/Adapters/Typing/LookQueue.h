#pragma once

#include "Support/SerialQueue.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zorvi {

// Looks at other applications over the accessibility bus on a thread of
// their own, over a connection to the bus of their own, for a caller that
// must not wait for them: the main thread, which a search through a large
// tree or a stopped application would otherwise hold for seconds. The caller
// waits as long as it chooses, or not at all; an answer that comes after it
// stopped waiting is dropped, and a look it stopped waiting for before the
// look began is not made. Looks still queued when the queue goes are dropped.
class LookQueue final {
public:
    explicit LookQueue(std::string label);
    ~LookQueue();
    LookQueue(const LookQueue&) = delete;
    LookQueue& operator=(const LookQueue&) = delete;

    // Runs `look` there and waits at most `limit` for it: nothing when it
    // took longer.
    template <typename T> std::optional<T> within(std::chrono::milliseconds limit, std::function<T()> look)
    {
        struct Answer {
            std::mutex lock;
            std::condition_variable ready;
            std::optional<T> value {};
            bool done {false};
            bool abandoned {false};
        };
        auto answer = std::make_shared<Answer>();
        enqueue([answer, look = std::move(look)] {
            {
                const std::lock_guard guard(answer->lock);
                if (answer->abandoned)
                    return;
            }
            T value = look();
            const std::lock_guard guard(answer->lock);
            answer->value = std::move(value);
            answer->done = true;
            answer->ready.notify_all();
        });
        std::unique_lock guard(answer->lock);
        if (!answer->ready.wait_for(guard, limit, [&] { return answer->done; })) {
            answer->abandoned = true;
            return std::nullopt;
        }
        return std::move(answer->value);
    }

    // Runs `look` there; nobody waits for it.
    void run(std::function<void()> look) { enqueue(std::move(look)); }

    // Runs `look` there and hands its answer to `then` on `receiver`'s
    // thread, through its event loop. `receiver` must outlive the queue (own
    // it as its last member): an answer handed over while it is destroyed is
    // dropped with its other events.
    template <typename T> void post(QObject* receiver, std::function<T()> look, std::function<void(T)> then)
    {
        enqueue([receiver, look = std::move(look), then = std::move(then)] {
            T value = look();
            QMetaObject::invokeMethod(
                receiver, [then, value = std::move(value)]() mutable { then(std::move(value)); }, Qt::QueuedConnection);
        });
    }

private:
    // Queues `look` to run with this queue's connection, unless the queue is going.
    void enqueue(std::function<void()> look);

    std::shared_ptr<std::atomic<bool>> m_closing {std::make_shared<std::atomic<bool>>(false)};
    // Last: its destructor runs what is still queued, which `m_closing` drops.
    SerialQueue m_queue;
};

} // namespace zorvi

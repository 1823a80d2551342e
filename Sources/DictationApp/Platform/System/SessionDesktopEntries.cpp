/*
 * Reads the desktop entries once per process on a detached thread and hands the same unchangeable
 * result to all callers. The state sits in one Read, whose fields are used only under its lock.
 * The thread stores the entries, wakes those blocked in awaitRead, then runs the calls that
 * whenRead queued.
 */
#include "Platform/System/SessionDesktopEntries.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zorvi::SessionDesktopEntries {

namespace {

// Shared with the reading thread, so that a read still running when the
// process ends finds its state alive.
struct Read {
    std::mutex lock;
    std::condition_variable done;
    bool started {false};
    std::shared_ptr<const DesktopEntries> entries;
    // Filled only while `entries` is null. The thread takes the list in the same locked step that
    // sets `entries`, so no call can be queued too late to run.
    std::vector<std::function<void()>> waiting;
};

const std::shared_ptr<Read>& read()
{
    static const auto shared = std::make_shared<Read>();
    return shared;
}

// The caller holds the lock; otherwise two threads could both find `started` false and read twice.
void startLocked(const std::shared_ptr<Read>& state)
{
    if (state->started)
        return;
    state->started = true;
    std::thread([state] {
        // Built before the lock is taken, so that ifRead and prefetch do not wait for the folders.
        auto entries = std::make_shared<const DesktopEntries>(DesktopEntries::sessionFolders());
        std::vector<std::function<void()>> waiting;
        {
            const std::lock_guard held(state->lock);
            state->entries = std::move(entries);
            waiting.swap(state->waiting);
        }
        state->done.notify_all();
        for (auto& call : waiting)
            call();
    }).detach();
}

} // namespace

void prefetch()
{
    const auto& state = read();
    const std::lock_guard held(state->lock);
    startLocked(state);
}

std::shared_ptr<const DesktopEntries> ifRead()
{
    const auto& state = read();
    const std::lock_guard held(state->lock);
    startLocked(state);
    return state->entries;
}

std::shared_ptr<const DesktopEntries> awaitRead()
{
    const auto& state = read();
    std::unique_lock held(state->lock);
    startLocked(state);
    // Waiting releases the lock, which the reading thread needs to store its result. The condition
    // covers a read that is already over and wake-ups without cause.
    state->done.wait(held, [&] { return state->entries != nullptr; });
    return state->entries;
}

void whenRead(QObject* context, std::function<void()> done)
{
    // The pointer is looked at on the application's thread only, where the context lives.
    auto post = [target = QPointer<QObject>(context), done = std::move(done)] {
        // Queued even when the entries are there already, so `done` never runs inside whenRead
        // itself. A null context means it never runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, done] {
                if (target)
                    done();
            },
            Qt::QueuedConnection);
    };
    const auto& state = read();
    {
        const std::lock_guard held(state->lock);
        startLocked(state);
        if (!state->entries) {
            state->waiting.push_back(std::move(post));
            return;
        }
    }
    post();
}

bool started()
{
    const auto& state = read();
    const std::lock_guard held(state->lock);
    return state->started;
}

} // namespace zorvi::SessionDesktopEntries

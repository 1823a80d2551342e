#pragma once

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zorvi::fixtures {

// A named pipe planted where a store expects a file. Code that opens it to
// read would wait for a writer for ever, code that opens it to write for a
// reader; should the code under test not have called `returned()` within the
// patience, the pipe plays both and notes it, so that a hang shows as a
// failed check instead of a stuck test.
class PlantedFifo {
public:
    explicit PlantedFifo(std::filesystem::path path, std::chrono::seconds patience = std::chrono::seconds(5))
        : m_path(std::move(path))
    {
        if (::mkfifo(m_path.c_str(), 0600) != 0)
            ADD_FAILURE() << "cannot plant a FIFO at " << m_path;
        m_rescuer = std::thread([this, patience] { rescueAfter(patience); });
    }
    ~PlantedFifo()
    {
        returned();
        m_rescuer.join();
    }
    PlantedFifo(const PlantedFifo&) = delete;
    PlantedFifo& operator=(const PlantedFifo&) = delete;

    // The code under test came back.
    void returned()
    {
        std::lock_guard lock(m_mutex);
        m_returned = true;
        m_changed.notify_all();
    }
    // Whether the code under test waited on the pipe until it was rescued.
    bool hung() const
    {
        std::lock_guard lock(m_mutex);
        return m_rescued;
    }

private:
    void rescueAfter(std::chrono::seconds patience)
    {
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_for(lock, patience, [this] { return m_returned; }))
            return;
        m_rescued = true;
        // A non-blocking writer opens only once a reader waits: then the
        // reader's open completes, and its read ends at once. The reader stays
        // open and drained, so that a waiting writer opens and never meets a
        // closed pipe.
        const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        while (!m_returned) {
            lock.unlock();
            const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            char drained[4096];
            while (reader >= 0 && ::read(reader, drained, sizeof drained) > 0) { }
            lock.lock();
            m_changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_returned; });
        }
        if (reader >= 0)
            ::close(reader);
    }

    std::filesystem::path m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_returned {false};
    bool m_rescued {false};
    std::thread m_rescuer;
};

} // namespace zorvi::fixtures

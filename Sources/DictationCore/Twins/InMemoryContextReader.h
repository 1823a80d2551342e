#pragma once

#include "Output/ContextReaderPort.h"

#include <condition_variable>
#include <mutex>

namespace zorvi {

// A focused field set by hand; can be held to stand in for an application
// that does not answer.
class InMemoryContextReader final : public ContextReaderPort {
public:
    void setField(std::optional<ContextField> field)
    {
        std::lock_guard guard(m_lock);
        m_field = std::move(field);
    }

    // Reads started from now on wait until `release`.
    void hold()
    {
        std::lock_guard guard(m_lock);
        m_held = true;
    }
    void release()
    {
        {
            std::lock_guard guard(m_lock);
            m_held = false;
        }
        m_released.notify_all();
    }

    int reads() const
    {
        std::lock_guard guard(m_lock);
        return m_reads;
    }

    std::optional<ContextField> focusedField() override
    {
        std::unique_lock guard(m_lock);
        ++m_reads;
        m_released.wait(guard, [this] { return !m_held; });
        return m_field;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_released;
    std::optional<ContextField> m_field {};
    bool m_held {false};
    int m_reads {0};
};

} // namespace zorvi

#pragma once

#include "Support/AliveGuard.h"
#include "Support/TimerLimits.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace zorvi {

// What a save-as-you-type editor shows beside its fields.
enum class AutosaveStatus {
    // Nothing to save.
    idle,
    // A change waits for the quiet period or for the save in flight.
    pending,
    saving,
    // The last save succeeded and nothing newer waits.
    saved,
    // The last save failed or was refused.
    failed,
};

// How one save ended.
enum class AutosaveOutcome {
    saved,
    // Turned down for good (the service's validation): sending it again would not help.
    refused,
    // Not stored for a reason that may pass (the network): the value is kept.
    failed,
};

// The debounced saver of an editor: it waits for a quiet period after the
// last edit, sends the newest value, never has two saves in flight, and keeps
// a value whose save failed until the next edit or flush sends it.
//
// It owns no timer or thread: `schedule` carries out the delay, and `save`
// must call its completion exactly once. One thread only. Every call out
// (`save`, `onStatus`) is the last thing a step does, so an owner may let
// the saver go from inside one.
template <typename Value> class Autosave {
public:
    using Status = AutosaveStatus;
    using Completion = std::function<void(AutosaveOutcome)>;
    using Save = std::function<void(const Value& value, Completion completion)>;

    Autosave(Seconds delay, After schedule, Save save)
        : m_delay(delay)
        , m_schedule(std::move(schedule))
        , m_save(std::move(save))
    { }
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;

    // Called with the new status whenever it changes to a different one.
    std::function<void(Status)> onStatus;

    Status status() const { return m_status; }
    void setStatus(Status status)
    {
        if (status == m_status)
            return;
        m_status = status;
        if (onStatus)
            onStatus(status);
    }

    // A value waits or a save is in flight.
    bool hasUnsaved() const { return m_waiting.has_value() || m_inFlight; }
    bool isSending() const { return m_inFlight; }

    // Takes the newest value; it is saved after the quiet period unless a newer edit comes first.
    void edit(Value value)
    {
        m_waiting = std::move(value);
        const std::uint64_t generation = ++m_generation;
        auto fireUnlessNewer = m_alive.weakly([this, generation] {
            if (generation == m_generation)
                fire();
        });
        const After schedule = m_schedule;
        const Seconds delay = m_delay;
        setStatus(Status::pending);
        schedule(delay, std::move(fireUnlessNewer));
    }

    // Saves a waiting value now; while a save is in flight, as soon as it ends.
    void flush()
    {
        if (!m_waiting)
            return;
        ++m_generation;
        fire();
    }

    // Forgets the waiting value; a save in flight still reports its outcome.
    void cancel()
    {
        ++m_generation;
        m_waiting.reset();
        m_due = false;
        if (!m_inFlight)
            setStatus(Status::idle);
    }

private:
    void fire()
    {
        if (!m_waiting)
            return;
        if (m_inFlight) {
            m_due = true;
            return;
        }
        Value value = std::move(*m_waiting);
        m_waiting.reset();
        m_due = false;
        m_inFlight = true;
        m_sentGeneration = m_generation;
        setStatus(Status::saving);
        // Copied: the owner may drop the saver while the save runs.
        Save save = m_save;
        save(value, m_alive.weakly([this, value](AutosaveOutcome outcome) { finished(value, outcome); }));
    }

    void finished(const Value& sent, AutosaveOutcome outcome)
    {
        m_inFlight = false;
        if (!m_waiting) {
            // A failed value is kept unless an edit, flush or cancel came since it was sent.
            if (outcome == AutosaveOutcome::failed && m_generation == m_sentGeneration)
                m_waiting = sent;
            setStatus(outcome == AutosaveOutcome::saved && !m_waiting ? Status::saved : Status::failed);
            return;
        }
        if (m_due) {
            fire();
            return;
        }
        setStatus(Status::pending);
    }

    Status m_status {Status::idle};
    Seconds m_delay;
    After m_schedule;
    Save m_save;
    std::uint64_t m_generation {0};
    std::uint64_t m_sentGeneration {0};
    std::optional<Value> m_waiting;
    bool m_inFlight {false};
    bool m_due {false};
    AliveGuard m_alive;
};

} // namespace zorvi

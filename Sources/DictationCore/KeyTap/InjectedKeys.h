#pragma once

#include "KeyTap/KeyChange.h"
#include "Support/Clock.h"

#include <deque>
#include <mutex>

namespace zorvi {

// The application's own synthetic key events (paste, Return, Backspace), kept
// from the moment the injector sends them until the key tap sees them come
// back, so that the tap can skip them: the display tells no synthetic sender
// apart from another. The injector records on its thread, the tap consumes on
// its own; an entry the tap never sees expires, so that it cannot swallow a
// later press of the same key by the user.
class InjectedKeys final {
public:
    static constexpr Seconds lifetime {1.0};

    explicit InjectedKeys(Now now = systemNow());

    // Called before the event is sent, so the tap can never see it first.
    void record(int keyCode, KeyChange change);
    // Whether the event is one of ours; if so its entry (the oldest that
    // matches) is used up. Repeats are never ours.
    bool consume(int keyCode, KeyChange change);

private:
    struct Entry {
        int keyCode {0};
        KeyChange change {KeyChange::press};
        TimePoint sent {};
    };

    void dropExpired(TimePoint now);

    Now m_now;
    std::mutex m_mutex;
    std::deque<Entry> m_entries {};
};

} // namespace zorvi

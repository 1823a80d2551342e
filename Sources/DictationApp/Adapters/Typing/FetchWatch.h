#pragma once

#include "Platform/Clipboard/Clipboard.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace zorvi {

// What becomes of a paste after its insertion returned, where the target
// could not be read: the text waits on the selection it was offered on until
// the target fetches it, or until the wait runs out. Fetched, the paste's own
// ending follows (the user's content comes back). Never fetched, the text as
// said is left on the clipboard, unless the clipboard changed since our paste
// (the user copied, another paste or copy of ours came): that content stays.
// `notFetched` tells of each such paste once nothing is pasted, and says
// whether its text is on the clipboard then, and whether the keys that paste
// there would paste something else (a primary selection the user made since).
// Main thread only.
class FetchWatch final : public QObject {
    Q_OBJECT
public:
    // A selection as one write left it: a later write, ours or another
    // client's, changes the count; another client's changes the owner at once.
    struct Mark {
        std::int64_t changeCount {0};
        std::uint32_t owner {0};
        bool operator==(const Mark&) const = default;
    };
    static Mark markOf(const Clipboard& selection) { return {selection.changeCount(), selection.owner()}; }
    static bool unchangedSince(const Clipboard& selection, const Mark& mark) { return markOf(selection) == mark; }
    // The one place that tells whether a target fetched a paste's text:
    // the selection served a request for its data since the paste offered it,
    // one that may be `target`'s (`Clipboard::dataRequestsFrom`; any, where no
    // target is known).
    static bool fetchedSince(
        const Clipboard& selection, std::int64_t requestsBefore, std::optional<pid_t> target = std::nullopt);

    struct Paste {
        Clipboard* selection {nullptr};
        std::int64_t requestsBefore {0};
        // The clipboard right after the paste (the selection's own mark when
        // the paste went through the clipboard).
        Mark clipboardAfter {};
        // The selection right after the paste offered the text on it.
        Mark offered {};
        // The text as said, without the blank that spaced it in the field.
        std::string said {};
        // The paste's own ending once the verdict is in: the user's content
        // back after a fetch, a primary selection given back after a miss.
        std::function<void(bool fetched)> ended {};
        // The process the paste is for: only requests that may be its own count.
        std::optional<pid_t> target {};
    };

    // `wrote` counts our writes to `clipboard` where the owner of the watch
    // tells ours from the user's.
    FetchWatch(Clipboard& clipboard, std::function<void()> wrote, QObject* parent = nullptr);

    void watch(Paste paste, std::chrono::milliseconds limit);
    bool watching() const { return m_paste.has_value(); }
    // Waits, the event loop running, for the verdict: the clipboard must not
    // change under a fetch still to come. Its time is up even where the
    // timer has not been served yet.
    void await();
    // The verdict now: fetched, or never.
    void end();

    // While something is pasted, no miss is told: a copy made then would
    // spoil that paste. Nested holds count.
    void hold() { ++m_held; }
    void release();

Q_SIGNALS:
    // A paste never fetched: its text did not arrive. `onClipboard`: the text
    // as said is on the clipboard now. `keysPasteOther`: it was offered on the
    // primary selection, whose keys now paste the user's newer selection.
    void notFetched(const std::string& said, bool onClipboard, bool keysPasteOther);

private:
    void tell();

    struct Missed {
        std::string said;
        std::optional<Mark> copied;
        // The primary selection a paste offered its text on, while it still
        // held that text at the verdict.
        Clipboard* selection {nullptr};
        std::optional<Mark> stillOffered;
    };

    Clipboard& m_clipboard;
    std::function<void()> m_wrote;
    std::optional<Paste> m_paste {};
    QTimer* m_limit {nullptr};
    QMetaObject::Connection m_requests {};
    std::vector<Missed> m_missed {};
    int m_held {0};
};

} // namespace zorvi

#pragma once

#include "Platform/Clipboard/ClipboardItem.h"

#include <QObject>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace zorvi {

// A clipboard of the session that we read and write whether or not one of our
// windows has the focus: the X11 selection (`SystemClipboard`) or, on a native
// Wayland desktop, the compositor's clipboard (`DataControlClipboard`). Its
// change count rises with every new owner or content: our own writes at once,
// other clients' when their notice reaches the event loop. The data travels
// only when a client asks for it, so it also counts the requests for data it
// served, and, where it can tell, the process that asked for each.
class Clipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // How long `awaitFormsAsked` waits for a program that asks at each new
    // owner: such a program asks within milliseconds.
    static constexpr std::chrono::milliseconds formsAskedLimit {100};
    // How long a program seen asking before is waited for: it asks at each
    // new owner, late only while it or the machine is busy, and the wait ends
    // as it asks.
    static constexpr std::chrono::milliseconds seenAskingLimit {2000};
    // How many waits a program never seen asking is given: one that pastes
    // with a terminal's keys, or one seen asking only after a paste key it
    // then dropped, as a busy one does, gets several; any other one.
    static constexpr int unansweredWaits {3};
    // How long a wait that cannot see the target ask waits for the compositor
    // to announce our content, before its own bound.
    static constexpr std::chrono::milliseconds announcedLimit {1000};

    virtual std::int64_t changeCount() const = 0;
    // Every request for data, whoever asked.
    virtual std::int64_t dataRequests() const = 0;
    // The requests that may be `pid`'s fetch: the ones told to come from it,
    // and the ones whose asker could not be told. With no process known,
    // every one. A clipboard reader beside the target is served, not counted.
    std::int64_t dataRequestsFrom(std::optional<pid_t> pid) const;
    // Of those, the ones told to come from `pid`: only these prove its fetch.
    std::int64_t toldRequestsFrom(std::optional<pid_t> pid) const;
    // Whether requests can be told to come from `pid` at all: this clipboard
    // tells askers, and the process is known.
    bool tellsAsker(std::optional<pid_t> pid) const { return m_tellsAskers && pid && *pid > 0; }
    // The process of the client that made `window` (an X window id), as
    // requests are told apart: a window's own word for its process may name
    // another (one in a sandbox of its own). Nothing where it cannot be told.
    virtual std::optional<pid_t> processOf(std::uint64_t window) const;

    // The process whose requests the next ones are to be told apart from
    // (a paste's target): a clipboard that can look into a few processes
    // only, at each request, looks into this one.
    // `through`: an X client under XWayland, whose fetch the compositor's
    // bridge makes for it.
    enum class Through { itself, compositor };
    void expectAsker(std::optional<pid_t> pid, Through through = Through::itself)
    {
        m_expectedAsker = pid;
        m_expectedThrough = through;
    }

    // Runs the event loop until `pid` has asked our newest content for its
    // list of forms, or `limit` passes; gives whether the event loop ran, in
    // which anything may have happened meanwhile (the keyboard moved). Some
    // programs (terminals) ask at each new owner and drop a paste key that
    // comes before the answer. A program seen asking once is waited for from
    // then on, for `seenAskingLimit` at least. One never seen asking is waited for at its first paste only
    // (Qt, GTK and Tk fields ask as they paste, which does not count), unless
    // it pastes with a terminal's keys (`target`) or asked only after a paste
    // key that it then did not fetch for: then at its first `unansweredWaits`
    // pastes, so that a terminal busy at its first paste is not struck off
    // for it. Nor is one that cannot be told apart waited for. Where the
    // clipboard cannot see a program ask (a Wayland clipboard: clients learn
    // of new content from the compositor, asking us nothing), a terminal is
    // given the whole bound from the moment the compositor announced our
    // content (`announced`), and any other target no wait.
    enum class Waited { no, yes };
    // Whether the target pastes with a terminal's keys.
    enum class Target { other, terminal };
    Waited awaitFormsAsked(
        std::optional<pid_t> pid, Target target = Target::other, std::chrono::milliseconds limit = formsAskedLimit);

    // Every form of the current content except the transfer protocol's own
    // targets; empty when the clipboard is empty or unreadable.
    virtual ClipboardItem snapshot() const = 0;
    // Who holds the content now (0 for nobody): another client's copy changes
    // it at once, before its notice reaches the event loop.
    virtual std::uint32_t owner() const = 0;
    // Replaces the content; an empty item leaves the clipboard empty.
    virtual void write(const ClipboardItem& item) = 0;
    virtual void clear() = 0;
    virtual std::optional<std::string> plainText() const = 0;

    // Marks content that clipboard managers and history tools should not keep.
    static ClipboardFormat concealedMarker()
    {
        return {QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")};
    }

Q_SIGNALS:
    // Another client asked for our content's data (not for the list of its
    // forms): emitted as the request arrives, before it is answered.
    void dataRequested();
    // A process asked our content for the list of its forms.
    void formsAsked();
    // The compositor announced our newest content to its clients.
    void announced();

protected:
    // For clipboards that tell who asked: a request for data from `pid`
    // (`anotherProcess` when told to come from a process not named, nothing
    // when the asker could not be told), counted before `dataRequested` is emitted.
    void countAsker(std::optional<pid_t> pid);
    // A request for the list of forms from `pid`, with our content new since
    // the last `newContent`.
    void countFormsAsker(pid_t pid);
    // Our content changed: earlier requests for its forms no longer tell.
    void newContent();
    static constexpr pid_t anotherProcess = -1;
    const std::optional<pid_t>& expectedAsker() const { return m_expectedAsker; }
    Through expectedThrough() const { return m_expectedThrough; }
    // Whether requests are counted by asker; otherwise none is told.
    bool m_tellsAskers {false};
    // Whether requests for the list of forms reach us (`countFormsAsker`).
    bool m_seesFormsAsked {false};
    // Whether the clients have been told of our newest content: at once where
    // they ask us, else once the compositor announced it (`announced`).
    virtual bool announcedToClients() const { return true; }

private:
    // Requests for data by asking process; untold ones under 0, and the ones
    // of another process not named under `anotherProcess`.
    std::map<pid_t, std::int64_t> m_askers {};
    std::optional<pid_t> m_expectedAsker {};
    Through m_expectedThrough {Through::itself};
    // Who asked for the forms of our newest content.
    std::set<pid_t> m_formsAskers {};
    // Whether each process was ever seen asking for the forms while awaited,
    // or only after a paste key it dropped, and how many of its waits ended
    // unanswered.
    struct Asking {
        bool seen {false};
        bool late {false};
        int unanswered {0};
    };
    std::map<pid_t, Asking> m_asksForms {};
    // The process whose last wait ended unanswered, and its own fetches then.
    struct AwaitedInVain {
        pid_t pid;
        std::int64_t fetched;
    };
    std::optional<AwaitedInVain> m_awaitedInVain {};
};

} // namespace zorvi

#pragma once

#include "Adapters/Typing/FetchWatch.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/LandingCheck.h"
#include "Adapters/Typing/RichPasteForms.h"
#include "Output/LastTyped.h"
#include "Output/PasteChord.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/TextRange.h"
#include "Platform/Clipboard/ClipboardItem.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/X11/ActiveWindow.h"
#include "Ports/InserterPort.h"
#include "Styles/RichSnippetSource.h"
#include "Support/Diagnostics.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

class SyntheticKeys;

// Types finished text into the focused application: through the accessibility
// bus when asked and possible, else through the clipboard and the paste chord
// of the application (Ctrl+V; Ctrl+Shift+V in terminals; Shift+Insert in
// editors whose Ctrl+V is a command; the primary selection and Shift+Insert in
// terminals without a clipboard key), after which the user's clipboard is put
// back. Where no key pastes in every state of the program, none is pressed;
// nor where the program in front is too busy for the desktop to name it
// (`awaitNamed`).
// A paste counts only once it is seen to land: the target fetched the text
// and the field changed. One that did not land leaves the text on the
// clipboard, never the user's old content over it; one that nothing can
// check (no field to read, a terminal showing no echo, a field that stopped
// answering) counts as inserted, since nothing tells
// otherwise, and the user's clipboard is put back. Where nothing can be read,
// a target that has not fetched the text within `fetchGrace` is watched after
// the insertion has returned, so that its wait holds no dictation back: the
// text stays on the clipboard until it is fetched, or until the wait runs out
// (`FetchWatch`) and `pasteNotFetched` tells; a paste that waited for that
// verdict takes its place there and puts the user's own content back after
// it. While a menu holds the keyboard (a window menu, a
// drop-down) nothing is pasted and the clipboard is not touched: the keys
// would go to the menu. Where the text before the cursor cannot be read (a
// terminal, a field off the accessibility bus), the end of what it typed into
// the same field a moment ago stands for it, until keys that may type or move
// the cursor are pressed. After every wait, the keys go out only while the
// window the text was meant for still has the keyboard and no menu holds it.
// Main thread only.
class TextInserter final : public QObject, public InserterPort {
    Q_OBJECT
public:
    using RichSnippets = std::function<std::vector<RichSnippetSource>(const std::vector<std::string>& cues)>;
    using ComposeRich
        = std::function<std::optional<RichPasteForms>(const std::string& text, const std::vector<RichSnippetSource>&)>;

    // How long a paste's restore waits after the target fetched the text,
    // at least, and after the target's last request: a target may ask for
    // several forms one after another. Requests later than `restoreLimit`
    // after the first put it off no more.
    static constexpr std::chrono::milliseconds restoreDelay {700};
    static constexpr std::chrono::milliseconds restoreQuiet {700};
    static constexpr std::chrono::milliseconds restoreLimit {5000};
    // How long a paste waits for the target to fetch the text, and then, in
    // a field that can be read, for the field to change.
    static constexpr std::chrono::milliseconds fetchLimit {1500};
    static constexpr std::chrono::milliseconds landingLimit {1000};
    // How much longer the fetch is awaited while the target's field is too
    // busy to answer a read, or when it cannot be read at all and the target
    // did not answer the bus at once (it is not on it, or it is busy).
    static constexpr std::chrono::milliseconds fetchPatience {3000};
    // How long an insertion waits for the fetch of a target that cannot be
    // read, before a watch takes over: a target at rest fetches within
    // milliseconds.
    static constexpr std::chrono::milliseconds fetchGrace {300};
    // How long text given to a field over the accessibility bus (or taken
    // out of it again) may take to show there.
    static constexpr std::chrono::milliseconds readBackLimit {1000};

    TextInserter(Clipboard& clipboard, SyntheticKeys& keys, Diagnostics diagnostics = Diagnostics::standardError(),
        QObject* parent = nullptr);

    using InserterPort::insert;
    InsertOutcome insert(const std::string& text, InsertMode mode) override;
    InsertOutcome insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets) override;
    // With the text on the primary selection too where the last insertion's
    // keys paste from there.
    void copyToClipboard(const std::string& text) override;
    std::optional<PasteChord> pasteKeys() const override { return m_pasteKeys; }
    bool targetNamed() const override { return m_targetNamed; }
    // Whether the clipboard holds `text`, as the pending restore leaves it:
    // known for what we wrote there; another client's content is taken for
    // the user's own copy.
    bool clipboardHolds(const std::string& text) const override;
    // Keys were pressed in the focused application since our last text (our
    // Return): the cursor may no longer stand after it.
    void keysPressed();
    // The user pressed a key (evdev code, modifier flags): the same, unless it
    // is one that neither types nor moves the cursor (a copy, a modifier alone).
    void keyPressed(int keyCode, std::uint64_t flags);
    // Saves the user's clipboard now, for the paste that follows while the
    // clipboard keeps its owner and content: saving it at the paste waits for
    // its owner to hand every form over.
    void readAhead() override;

    // Pastes the text as it is (no spacing), with the rich forms when given;
    // whether it landed. When it did not, the text stays on the clipboard
    // (a primary-selection paste gives the user's selection back instead).
    bool pasteExactly(const std::string& text, const std::optional<RichPasteForms>& rich);
    // The element the last insertion typed into, where it found one and the
    // text counted as inserted: what a watch of the field reads afterwards.
    const std::optional<AccessibleElement>& typedInto() const { return m_typedInto; }
    // A paste that returned before its target fetched the text is still watched.
    bool watchingFetch() const { return m_fetchWatch.watching(); }

    void setRichSnippets(RichSnippets richSnippets) { m_richSnippets = std::move(richSnippets); }
    void setComposeRich(ComposeRich composeRich) { m_composeRich = std::move(composeRich); }

    // The user's clipboard saved before our paste, while its restore is pending.
    const std::optional<ClipboardItem>& pendingSaved() const { return m_clipboardRestore.saved; }
    // Every write we make to the clipboard, so that readers tell ours from the user's.
    std::int64_t clipboardWrites() const { return m_clipboardWrites; }
    void countClipboardWrite() { ++m_clipboardWrites; }
    Clipboard& clipboard() { return m_clipboard; }
    SyntheticKeys& keys() { return m_keys; }
    const Diagnostics& diagnostics() const { return m_diagnostics; }

    // A password field has the focus: nothing may be typed or pasted. Known
    // only where the field can be read over the accessibility bus.
    static bool secureInput();
    // Keys can be typed into this session, which is all that typing needs.
    bool trusted() const;

Q_SIGNALS:
    // A paste that counted as inserted before its verdict was never fetched:
    // the text did not arrive. `onClipboard`: the text as said is on the
    // clipboard now; a copy the user made since our paste was left as it is.
    // `keysPasteOther`: the keys that paste in the target take the primary
    // selection, where the user selected something since. Told while nothing
    // is pasted.
    void pasteNotFetched(const std::string& text, bool onClipboard, bool keysPasteOther);

private:
    // What an insertion through the accessibility bus did to the field.
    enum class AccessibleInsertion {
        inserted,
        // Sent, but the field could not be read back to see it.
        unconfirmed,
        // Nothing, or its change was undone: a paste can follow.
        notInserted,
        // Something else that could not be undone: a paste would add to it.
        altered,
    };

    // Whether a paste's text arrived.
    enum class PasteLanding {
        landed,
        notLanded,
        unconfirmed,
        // Not fetched yet by a target that cannot be read: nothing tells
        // otherwise so far, and a watch waits on for the fetch.
        fetchPending,
        // A menu had the keyboard: nothing was offered or pressed.
        menuOpen,
        // Another window had the keyboard after a wait: nothing was pressed.
        windowChanged,
    };
    static InsertOutcome outcomeOf(PasteLanding landing);

    // Whether a paste into a target that cannot be read may return before its
    // verdict, a watch taking over (a dictation's), or waits for it (a caller
    // that acts on whether the text landed).
    enum class LateVerdict {
        watched,
        awaited,
    };

    // A selection's content saved before our paste, and the newest paste's
    // number: only that paste's delayed restore acts.
    struct PendingRestore {
        std::optional<ClipboardItem> saved {};
        std::int64_t generation {0};
        // What `saved` held when an earlier paste was found never fetched
        // while the next one waited for that verdict: still the user's own
        // content, for that next paste to put back.
        std::optional<ClipboardItem> handedOn {};
    };

    // A window of ours has the keyboard: its focused field gets the text typed
    // in this process (`OwnField`), with no paste and the clipboard untouched.
    InsertOutcome typeIntoOwnWindow(const std::string& text);
    // What a paste is for: the window that had the keyboard as the insertion
    // began, and the text as said (`text` may carry a spacing blank).
    struct Meant {
        std::optional<ActiveWindow> window;
        std::string said;
    };
    InsertOutcome deliver(const std::string& spaced, const Meant& meant, InsertMode mode,
        const std::vector<std::string>& snippets, PasteChord chord, bool terminal,
        const std::optional<LandingCheck>& fieldBefore);
    // Up to three characters before the cursor in a field read as `state`.
    static std::optional<std::string> textBeforeCursor(const std::optional<AccessibleElement::TextAndSelection>& state);
    AccessibleInsertion insertViaAccessibility(const std::string& text) const;
    // The field's text with `text` in place of its selection.
    static std::string withReplacedSelection(const AccessibleElement::TextAndSelection& field, const std::string& text);
    // Gives the field back the text and selection it had; whether it has it.
    static bool putBack(const AccessibleElement& element, const std::string& before, TextRange selection);
    PasteLanding paste(const std::string& text, const std::optional<RichPasteForms>& rich, PasteChord chord,
        const Meant& meant, LateVerdict late);
    // The same, with the field as it stands before the paste already read.
    PasteLanding paste(const std::string& text, const std::optional<RichPasteForms>& rich, PasteChord chord,
        const std::optional<LandingCheck>& field, const Meant& meant, LateVerdict late);
    // Where the look past the display named no application in front because
    // a call went unanswered (a native Wayland window whose program is busy),
    // `app` looked for again while the event loop runs, within
    // `fetchPatience`. Still unanswered: no key goes out, since Ctrl+V is a
    // command in some programs (a terminal's) and nothing tells whose fetch
    // would be the paste's. Told now, but other than what the look `meant`
    // as the dictation began told (an application, or nobody): the user
    // moved on.
    std::optional<PasteLanding> awaitNamed(
        FrontmostApp::Application& app, const std::optional<FrontmostApp::Application>& meant) const;
    // Why keys must not go out now: a menu holds the keyboard, or another
    // window than the one meant has it.
    std::optional<PasteLanding> keysWouldGoAstray(const Meant& meant) const;
    // `answersAtOnce`: the target answered every call of the insertion in time.
    PasteLanding landed(Clipboard& selection, std::int64_t requestsBefore, const std::optional<LandingCheck>& field,
        LateVerdict late, bool answersAtOnce);
    // A paste that did not land: the text stays on the clipboard, or the
    // primary selection gets the user's back unless it changed since `ours`.
    void keepAfterMiss(Clipboard& selection, PendingRestore& pending, const FetchWatch::Mark& ours);
    // The paste that follows is for the window `windowId` of process `pid`:
    // only that process's requests count as its fetch.
    void aimPasteAt(const std::string& windowId, std::optional<pid_t> pid);
    // Lets a target that asks each new owner for its forms ask before the
    // keys go; where the event loop ran meanwhile, whether the keys would now
    // go astray (`keysWouldGoAstray`).
    std::optional<PasteLanding> formsAskedInPlace(Clipboard& selection, const Meant& meant, PasteChord chord);
    // A process that can be told apart fetched nothing itself since
    // `toldBefore`: a fetch seen since may be a clipboard reader's.
    static bool toldApart(const Clipboard& selection, std::optional<pid_t> target, std::int64_t toldBefore);
    void restore(Clipboard& selection, PendingRestore& pending);
    // Our write of `item` to `selection`: on the clipboard, its text stays
    // known for `clipboardHolds` while nothing changes the clipboard.
    void noteWritten(const Clipboard& selection, const ClipboardItem& item);
    void restoreLater(Clipboard& selection, PendingRestore& pending, std::int64_t changeCount);
    // The clipboard as read ahead while it still stands, else as it is now;
    // what was read ahead is let go either way.
    ClipboardItem savedClipboard();
    // The end of our own last text standing for the text before the cursor
    // at `place`, unless the user's keys or a copy since may have moved it.
    std::optional<std::string> lastTypedBefore(const LastTyped::Place& place);

    // The user's clipboard as saved by `readAhead`, with what told it apart then.
    struct ReadAhead {
        std::int64_t changeCount {0};
        std::uint32_t owner {0};
        ClipboardItem item {};
    };

    Clipboard& m_clipboard;
    SystemClipboard m_primary {SystemClipboard::Selection::primary};
    SyntheticKeys& m_keys;
    Diagnostics m_diagnostics;
    PendingRestore m_clipboardRestore {};
    PendingRestore m_primaryRestore {};
    std::optional<ReadAhead> m_readAhead {};
    RichSnippets m_richSnippets {};
    ComposeRich m_composeRich {};
    std::int64_t m_clipboardWrites {0};
    // The keys that paste into the application of the last insertion.
    std::optional<PasteChord> m_pasteKeys {PasteChord::controlV};
    // The desktop named the application of the last insertion.
    bool m_targetNamed {true};
    LastTyped m_lastTyped {};
    std::optional<AccessibleElement> m_typedInto {};
    FetchWatch m_fetchWatch;
    // The process the paste under way is for.
    std::optional<pid_t> m_pasteTarget {};
    // A paste waits for the verdict on the one before it.
    bool m_pasteAwaitsVerdict {false};
    // The clipboard as our last text landed: a change since that our own
    // writes do not account for is another client's copy.
    struct ClipboardMark {
        std::int64_t changeCount {0};
        std::int64_t writes {0};
        std::uint32_t owner {0};
    };
    ClipboardMark m_clipboardAtTyped {};
    // What our last write left on the clipboard.
    struct Written {
        FetchWatch::Mark mark {};
        std::optional<std::string> plain {};
    };
    std::optional<Written> m_lastWritten {};
};

} // namespace zorvi

#pragma once

#include "Platform/Accessibility/AccessibleAddress.h"
#include "Platform/Accessibility/TextRange.h"
#include "Support/Rect.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace zorvi {

class AccessibleCalls;
struct ActiveWindow;

// One object on the accessibility bus, such as a text field of another
// application. Every read is one or more synchronous calls into that
// application, bounded by the time-out of the enclosing `AtSpi::Call` (the
// default one when there is none); a failed call reads as a missing value, as
// does every call once the application has ended. Any thread may use it.
// Text offsets are converted between the application's units and UTF-16.
class AccessibleElement {
public:
    // The element marked focused: searched in the application with process id
    // `pid` when given, else in all; in a window marked active first, else in
    // any. None while the session's accessibility switch is off.
    static std::optional<AccessibleElement> focused(std::optional<pid_t> pid);
    // Whether the caller reads the focused element's text right after finding
    // it, as the start of a dictation does.
    enum class TextNext { no, yes };
    // Whether the element last found focused in the application may be
    // confirmed in place of a search: a check that must not be misled by a
    // field that an application keeps marked focused after the keyboard left
    // it searches again.
    enum class Remembered { confirm, searchAgain };
    // Why no element with the keyboard was found.
    enum class Miss {
        none,
        // The bus cannot be reached, or the session's switch is off.
        noBus,
        // The display names an active window that names no process.
        noProcess,
        // The active window's process has no application on the bus.
        noApplication,
        // Its application marks none of its windows active, and no single
        // one of them holds a focused field.
        noActiveWindow,
        // Found only in a window behind the one marked active.
        onlyBehind,
        // Nothing found focused in the window marked active (or no answer).
        nothingFocused,
    };
    // For the log.
    static std::string explained(Miss miss);

    // The element that has the keyboard, in the active window's application:
    // one found in a window the application marks active, of the process
    // whose window the display names active (of any, where the display
    // names none, as a native Wayland desktop); where that process marks
    // none of its windows active, one found focused and editable in exactly
    // one of them. Inside that window a focused element with editable text
    // (marked editable, with a text interface) wins over a focused one
    // without (a tab, a container, a button, a document a browser keeps
    // marked, a spreadsheet's table). An element found only in an
    // inactive window or in another application (one that keeps its focus
    // marked while it is behind or minimised) tells nothing of where typed
    // text goes, and is none; `miss` receives why none was found.
    // Whether the element last found still is the one, is asked before the
    // active window is read, so that the answer travels during that read;
    // `active` receives that window (none when the accessibility bus cannot
    // be reached). With `TextNext::yes`, an element whose text such a caller
    // read the last time it was found is asked for its text and selection in
    // that same round trip, and `textAndSelection` answers once from them if
    // it still is the one focused.
    static std::optional<AccessibleElement> focusedInActiveWindow(std::optional<ActiveWindow>* active = nullptr,
        TextNext next = TextNext::no, Remembered remembered = Remembered::confirm, Miss* miss = nullptr);

    explicit AccessibleElement(AccessibleAddress object);

    // The same object of the same application.
    bool operator==(const AccessibleElement& other) const { return m_object == other.m_object; }
    const AccessibleAddress& address() const { return m_object; }

    // The role's name on the bus ("text", "password text", "document web"…).
    std::string role() const;
    // From the description, when the element came with one.
    bool isPassword() const;
    // Both of the above from one question, where the role is one the bus names;
    // from the description, when the element came with one.
    struct Role {
        std::string name;
        bool password {false};
    };
    Role roleAndKind() const;
    std::string identifier() const;
    std::optional<pid_t> processId() const;
    // `roleAndKind`, `identifier`, `processId` and whether its states name it
    // editable (none when the states were not answered), from questions asked
    // together.
    struct Description {
        Role role;
        std::string identifier;
        std::optional<pid_t> processId;
        std::optional<bool> editable {};
    };
    // As answered with the question that found the element focused, when it was
    // asked then; else asked now.
    Description description() const;
    std::optional<AccessibleElement> parent() const;
    // A page's own document (not one framed inside another) or a top-level
    // window, as far as its ancestors answer; false when they do not.
    bool outermost() const;
    // The address of a web document, where the browser gives one.
    std::optional<std::string> documentUrl() const;

    // The whole text, for an element with a text interface.
    std::optional<std::string> value() const;
    // The whole text with whether the element is still marked focused, in one
    // round trip: a look at a field already found, which asks nothing else.
    struct FocusAndValue {
        // None when the states were not answered.
        std::optional<bool> focused {};
        std::optional<std::string> value {};
    };
    FocusAndValue focusAndValue() const;
    std::optional<std::int64_t> characterCount() const;
    // The first selection, or the caret as an empty range.
    std::optional<TextRange> selectedRange() const;
    // The whole text and its first selection (or caret), read in one round trip,
    // unless it came with the element (see `focusedInActiveWindow`).
    struct TextAndSelection {
        std::string text;
        TextRange selection;
    };
    std::optional<TextAndSelection> textAndSelection() const;
    // Lets the text that came with the element go: this copy reads afresh.
    void forgetTextAsFound() const { m_textAsFound.reset(); }
    std::optional<std::string> selectedText() const;
    std::optional<std::string> stringForRange(TextRange range) const;
    // The caret's box on screen (at the start of the selection, if any): the
    // box of the character there, or at the end of the text of the one before
    // it. Read without the text, which a long field is slow to give.
    std::optional<Rect> caretBounds() const;

    // Selects the range, or puts the caret at its location when it is empty.
    bool setSelectedRange(TextRange range) const;
    // Types `text` over the selection, or at the caret.
    bool replaceSelection(std::string_view text) const;
    bool grabFocus() const;

private:
    struct EarlyCheck;
    struct TextQuestion;
    // Where the display says the keyboard is: whether it names an active
    // window, and that window's process when known.
    struct Frontmost {
        bool named {false};
        std::optional<pid_t> pid {};
        // The display's id of that window; 0 when it names none.
        std::uint64_t window {0};
    };
    // Whether an element found only where the keys do not go is given.
    enum class Keyboard { only, anywhere };
    static std::optional<AccessibleElement> search(const std::function<Frontmost()>& frontmost, bool checkAhead,
        TextNext next, Remembered remembered, Keyboard keyboard, Miss* miss);
    // The search itself, the switch aside; an early check of the same process
    // stands for asking it now. `miss` is `none` for an element that has the
    // keyboard; an element found elsewhere comes with the reason it has not.
    static std::optional<AccessibleElement> focusedIn(
        Frontmost frontmost, std::unique_ptr<EarlyCheck> early, TextNext next, Remembered remembered, Miss& miss);

    struct Snapshot;
    // The whole text and its length in one round trip; with them, whatever the
    // caller queued on `calls`, which are all answered on return.
    std::optional<Snapshot> snapshot() const;
    std::optional<Snapshot> snapshot(AccessibleCalls& calls) const;
    // From the answers to `count` and `toEnd`, reads queued on `calls`.
    std::optional<Snapshot> snapshot(AccessibleCalls& calls, std::size_t count, std::size_t toEnd) const;
    // The text with its first selection, else its caret, in the application's
    // own units, in one round trip.
    std::optional<std::pair<Snapshot, std::pair<int, int>>> selection() const;
    std::optional<std::pair<Snapshot, std::pair<int, int>>> selection(TextQuestion& question) const;
    std::optional<TextAndSelection> textAndSelection(TextQuestion& question) const;

    AccessibleAddress m_object;
    std::optional<Description> m_description {};
    // Found for a caller that reads the text next: its reads tell the next
    // search that the text may be asked for along with the focus.
    bool m_textNext {false};
    // Read with the question that found the element focused; taken by the
    // first `textAndSelection`, so that a later one reads the text as it is then.
    mutable std::optional<TextAndSelection> m_textAsFound {};
};

} // namespace zorvi

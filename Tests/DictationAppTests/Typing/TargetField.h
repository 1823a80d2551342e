#pragma once

#include "Support/Rect.h"

#include <QProcess>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace zorvi::test {

// Another application with one text field that has the keyboard focus: a
// small Qt or GTK program that reports every change of its text.
class TargetField {
public:
    enum class Toolkit {
        qt,
        gtk,
        // A GTK 4 entry, built where the native Wayland tests are; it takes
        // only --title and --text.
        gtk4,
        // A browser's window, which keeps its page's focus marked on the
        // accessibility bus wherever the keyboard is (Targets/PageField.cpp);
        // texts read "NAME=TEXT".
        page,
    };

    TargetField(Toolkit toolkit, QStringList arguments = {});
    ~TargetField();

    // Waits until its window is active and its field focused, as seen on
    // the accessibility bus too.
    bool focused();
    // The same, and the window manager names its window the active one: it
    // does so a little after the focus moved, later on a loaded machine, and
    // a dictation meanwhile is for the window before.
    bool frontmost();
    // The same, waited for without running our event loop: our own toolkit
    // hears nothing meanwhile of the keyboard leaving our windows.
    bool frontmostUnheard();
    // Waits until its window is active and its field focused, as it says itself.
    bool focusedAsItSays();
    // Asks it to move the keyboard focus to its field named `name` ("field"
    // or, with --second-field, "second"; a page's element, "page" or
    // "address"), activating its window, and waits until it says the focus
    // is there. Qt and page only.
    bool moveFocusTo(const std::string& name);
    // Hands the focus of its --welcome tab on to the field, and waits until
    // it says so. Qt only.
    bool openDocument();
    // Makes it answer the next `count` reads of its text on the accessibility
    // bus `ms` milliseconds late, as a loaded application does. Qt and GTK 3.
    bool slowReads(int count, int ms);
    // The same for the next `count` reads of its states, which the search
    // for the focused field asks. Qt and GTK 3.
    bool slowStates(int count, int ms);
    // Makes it busy for `ms` milliseconds once it answered the next read of
    // its window's states, which a look at the application in front asks, as
    // a program that starts a long task just then. GTK 3.
    bool busyAfterWindowStates(int ms);
    // Waits until the field holds `expected`.
    bool waitForText(const std::string& expected, int timeoutMs = 60000);
    // The field's text as last reported (its initial text until it changes).
    std::string text() const { return m_text; }
    // A rich field's formatting as last reported: one line per paragraph,
    // "[rtl] " for right to left, "[ul] " or "[ol] " for list items, and
    // <b>, <i> and <a ADDRESS> around formatted spans.
    bool waitForRich(const std::string& expected, int timeoutMs = 60000);
    std::string rich() const { return m_rich; }
    // How often it lost the keyboard to another application since it was
    // first focused, as it says itself. Qt only.
    int deactivations() const { return m_deactivations; }
    // Whether its window has the keyboard, as it last said (it says so again
    // when it gets the keyboard back). Qt only.
    bool active() const { return m_active; }
    // Waits until its window is active again, as it says itself. Qt only.
    bool activeAgain();
    // Return presses in the field, and the texts it fetched and dropped.
    int returns() const { return m_returns; }
    // With --editor-keys (Qt): the Ctrl+V presses it took as its own command.
    int commands() const { return m_commands; }
    // With --line-copy (Qt): the copies it made of its whole line.
    int lineCopies() const { return m_lineCopies; }
    const std::vector<std::string>& dropped() const { return m_dropped; }
    // The pastes a page's own listener took (page only).
    const std::vector<std::string>& pasted() const { return m_pasted; }
    // Asks a page to minimise its window (page only).
    void minimize();
    // With --show-offers (Qt): "FORMAT=DATA" of each form the clipboard held at each paste key.
    const std::vector<std::string>& offered() const { return m_offered; }
    qint64 pid() const { return m_process.processId(); }
    // What it wrote on its error output so far (also passed on to ours): the
    // toolkit's warnings about calls we made.
    std::string errors();

private:
    void readReports();
    bool slowDown(const std::string& command, int count, int ms);
    // Writes a command on its input and waits until it says it took it.
    bool told(const std::string& command);

    QProcess m_process {};
    bool m_focused {false};
    bool m_active {false};
    std::string m_focusedField {};
    bool m_slow {false};
    bool m_document {false};
    std::string m_text {};
    std::string m_rich {};
    int m_returns {0};
    int m_commands {0};
    int m_lineCopies {0};
    int m_deactivations {0};
    std::vector<std::string> m_dropped {};
    std::vector<std::string> m_pasted {};
    std::vector<std::string> m_offered {};
    std::string m_errors {};
};

// The focused field's caret as a dictation's start reads it. That read gives
// up after a few milliseconds; a loaded field is asked again until it answers.
std::optional<Rect> answeredCaret();

// The clipboard and the primary selection as another client sees them, read
// and written with xclip. The calls keep our event loop running, since we may
// be the selection's owner.
namespace OtherClient {

std::string readClipboard(const QString& mimeType = QStringLiteral("UTF8_STRING"));
std::string readPrimary();
// The same, read again until it holds `expected` or the limit passes: a
// restore comes a while after the paste, later on a loaded machine. Gives
// what it held last.
std::string awaitClipboard(const std::string& expected, int timeoutMs = 30000);
std::string awaitPrimary(const std::string& expected, int timeoutMs = 30000);
// Copies `text` as a client of its own ("clipboard" or "primary"), which
// keeps the selection until another takes it; ended by its PID when the value goes.
class Copy {
public:
    // How the copy is known to be made: read back (a reader fetches the data
    // of the owner before it, which a paste's watch takes for its target's
    // fetch), or seen as a new owner of the selection, as a user's copy is.
    enum class Made { readBack, newOwner };
    explicit Copy(
        const std::string& text, const QString& selection = QStringLiteral("clipboard"), Made made = Made::readBack);
    ~Copy();

private:
    QProcess m_xclip {};
};

} // namespace OtherClient

} // namespace zorvi::test

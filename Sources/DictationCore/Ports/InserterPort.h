#pragma once

#include "Output/PasteChord.h"
#include "Ports/InsertMode.h"
#include "Ports/InsertOutcome.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Typing into the focused application; synchronous.
class InserterPort {
public:
    virtual ~InserterPort() = default;

    virtual InsertOutcome insert(const std::string& text, InsertMode mode) = 0;
    // `snippets` are the cues of the snippets in the text, so that an inserter
    // can paste them in rich form; by default they are ignored.
    virtual InsertOutcome insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets)
    {
        static_cast<void>(snippets);
        return insert(text, mode);
    }
    // Puts the text on the clipboard.
    virtual void copyToClipboard(const std::string& text) = 0;
    // The keys that paste in the application of the last insertion, for the
    // notice after a miss to name; nothing where no key pastes there.
    virtual std::optional<PasteChord> pasteKeys() const { return PasteChord::controlV; }
    // Whether the desktop named the application of the last insertion: the
    // keys of an unnamed one (a program off the accessibility bus, or too
    // busy to answer) are unknown, and the notice after a miss names none.
    virtual bool targetNamed() const { return true; }
    // Whether the clipboard holds `text`, as it stands once a paste under way
    // has put back what it replaced. Where nothing tells, it is taken to.
    virtual bool clipboardHolds(const std::string& text) const
    {
        static_cast<void>(text);
        return true;
    }
    // A dictation ended and its text follows: what the insertion would read
    // while the user waits may be read now. By default nothing is.
    virtual void readAhead() { }
};

} // namespace zorvi

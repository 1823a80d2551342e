#pragma once

#include "Output/PasteChord.h"
#include "Shortcuts/Modifier.h"

#include <set>

namespace zorvi {

// The key strokes we send to other applications, by the symbol each key
// gives in the user's layout. Implementations release modifiers the user
// still holds first (Ctrl+V with Right Alt held would be Ctrl+Alt+V) and
// record every event they inject, so that our own key tap skips them. Each
// gives whether the events were sent.
class SyntheticKeys {
public:
    virtual ~SyntheticKeys() = default;

    // Keys can be typed into this session: what typing needs of the desktop.
    virtual bool available() const = 0;
    virtual bool paste(PasteChord chord) = 0;
    virtual bool copy() = 0;
    virtual bool pressReturn(const std::set<Modifier>& modifiers) = 0;
};

} // namespace zorvi

#pragma once

#include "Shortcuts/Modifier.h"

#include <cstdint>
#include <functional>
#include <set>

namespace zorvi {

class WaylandKeymap;

// The user's layout as the compositor hands it to clients now, or nothing
// when it is not known.
using KeymapSource = std::function<const WaylandKeymap*()>;

// A keyboard of ours that other applications take as the user's: the
// compositor's virtual keyboard, the desktop portal's remote desktop, KDE's
// fake input or a kernel input device. We type on it by symbol, so that what lands is what
// the user's layout gives. Main thread.
class SymbolKeyboard {
public:
    virtual ~SymbolKeyboard() = default;

    // The keyboard exists and takes keys.
    virtual bool available() const = 0;
    // One press and release of the key that gives the XKB keysym, with
    // `modifiers` held (Shift too where the symbol is on the shifted level).
    // False when nothing could be sent.
    virtual bool pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers) = 0;
    // Whether applications get `keysym` from `pressSymbol`: not where the
    // keys go by the user's layout and it has no key for the symbol (no V
    // on an Arabic keyboard), since applications read our keys in that layout.
    virtual bool reaches(std::uint32_t) const { return true; }
};

} // namespace zorvi

#pragma once

#include "Updates/WhatsNewEntry.h"
#include "Windows/CardWindow.h"

namespace zorvi::app {

// The What's New window: the entry's card, 420 wide, in a window titled
// "What's new in Zorvi".
class WhatsNewWindow final : public CardWindow {
    Q_OBJECT

public:
    using CardWindow::CardWindow;

    // Shows the card for the entry in the language and the application's
    // appearance, and brings it to the front.
    void show(const WhatsNewEntry& entry, Lang lang, Appearance appearance);
};

} // namespace zorvi::app

#pragma once

#include "Windows/CardWindow.h"

namespace zorvi::app {

// The about box: the version's card in a window titled "About Zorvi".
class AboutWindow final : public CardWindow {
    Q_OBJECT

public:
    using CardWindow::CardWindow;

    // Shows the card for the version in the language and the application's
    // appearance, and brings it to the front.
    void show(const QString& version, Lang lang, Appearance appearance);
};

} // namespace zorvi::app

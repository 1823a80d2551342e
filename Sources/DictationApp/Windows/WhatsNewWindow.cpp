/*
 * Builds a fresh card for each call and passes it to the inherited `showCard` with the localised
 * title.
 */
#include "Windows/WhatsNewWindow.h"

#include "Interface/L10n.h"
#include "QtSupport/LocalText.h"
#include "Windows/WhatsNewView.h"

namespace zorvi::app {

void WhatsNewWindow::show(const WhatsNewEntry& entry, Lang lang, Appearance appearance)
{
    showCard(new WhatsNewView(entry, lang), localText(K::whatsNewTitle, lang), lang, appearance);
}

} // namespace zorvi::app

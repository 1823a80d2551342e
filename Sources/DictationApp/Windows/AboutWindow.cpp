/*
 * Builds a fresh card on each call and passes it to showCard, whose window takes it over.
 */
#include "Windows/AboutWindow.h"

#include "Interface/L10n.h"
#include "QtSupport/LocalText.h"
#include "Windows/AboutView.h"

namespace zorvi::app {

void AboutWindow::show(const QString& version, Lang lang, Appearance appearance)
{
    showCard(new AboutView(version, lang), localText(K::menuAbout, lang), lang, appearance);
}

} // namespace zorvi::app

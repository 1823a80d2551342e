/*
 * Fetches a text by key and language and converts it to a QString.
 */
#include "QtSupport/LocalText.h"

#include "Interface/L10n.h"

namespace zorvi::app {

QString localText(K key, Lang lang)
{
    return qtText(L10n::t(key, lang));
}

} // namespace zorvi::app

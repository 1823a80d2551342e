#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"

#include <QString>
#include <string_view>

namespace zorvi::app {

// UTF-8 text (the text table's, the core's records') as Qt holds it.
inline QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text table's text for a key in a language.
QString localText(K key, Lang lang);

} // namespace zorvi::app

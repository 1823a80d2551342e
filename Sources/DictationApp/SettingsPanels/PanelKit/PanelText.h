#pragma once

#include "Interface/K.h"
#include "Interface/L10n.h"
#include "Interface/Lang.h"

#include <QString>
#include <string_view>

namespace zorvi::app {

// The core's UTF-8 texts as the panels draw them.
inline QString panelText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString panelText(K key, Lang lang)
{
    return panelText(L10n::t(key, lang));
}

} // namespace zorvi::app

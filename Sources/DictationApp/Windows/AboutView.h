#pragma once

#include "Interface/Lang.h"
#include "Windows/WindowCard.h"

#include <QString>

namespace zorvi::app {

// The about box's card: the application icon, its name and version, and
// "Close" (Return or Escape too).
class AboutView final : public WindowCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 300;

    AboutView(const QString& version, Lang lang, QWidget* parent = nullptr);
};

} // namespace zorvi::app

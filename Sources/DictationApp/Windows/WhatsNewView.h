#pragma once

#include "Interface/Lang.h"
#include "Updates/WhatsNewEntry.h"
#include "Windows/WindowCard.h"

namespace zorvi::app {

// The What's New card: the application icon, the title and the version, one
// dotted row per line of the entry in the given language, and "Got it"
// (Return) — Escape closes too.
class WhatsNewView final : public WindowCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 420;

    WhatsNewView(const WhatsNewEntry& entry, Lang lang, QWidget* parent = nullptr);
};

} // namespace zorvi::app

#pragma once

#include "Interface/Lang.h"
#include "Kit/Controls/ChoiceCard.h"
#include "Styles/CleanupLevel.h"

namespace zorvi::app {

class ChoiceRadio;
class FilledTag;
class TextLabel;

// The choice card of one clean-up level: its dot and name (the light level
// tagged as the default), what it does, and its Arabic sample sentence in a
// box that reads right to left in both languages.
class CleanupCard final : public ChoiceCard {
    Q_OBJECT

public:
    CleanupCard(CleanupLevel level, bool selected, Lang lang, QWidget* parent = nullptr);

    CleanupLevel level() const { return m_level; }
    ChoiceRadio* radio() const { return m_radio; }
    // None but on the light level.
    TextLabel* defaultTag() const { return m_defaultTag; }
    TextLabel* sampleLine() const { return m_sample; }

private:
    CleanupLevel m_level;
    ChoiceRadio* m_radio {nullptr};
    TextLabel* m_defaultTag {nullptr};
    TextLabel* m_sample {nullptr};
};

} // namespace zorvi::app

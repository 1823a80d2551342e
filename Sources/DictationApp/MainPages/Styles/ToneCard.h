#pragma once

#include "Interface/Lang.h"
#include "Kit/Controls/ChoiceCard.h"
#include "Settings/ToneSample.h"
#include "Styles/StyleCategory.h"

namespace zorvi::app {

class ChoiceRadio;
class TextLabel;
class ToneSampleView;

// The choice card of one tone of a category: its dot and name, the picture
// of its sample, and in the English interface the sample's English caption.
// The large form is the wizard's.
class ToneCard final : public ChoiceCard {
    Q_OBJECT

public:
    // `lang` is the interface language the page is built in.
    ToneCard(StyleCategory category, ToneSample sample, bool selected, bool big, Lang lang, QWidget* parent = nullptr);

    const ToneSample& sample() const { return m_sample; }
    ChoiceRadio* radio() const { return m_radio; }
    TextLabel* title() const { return m_title; }
    ToneSampleView* picture() const { return m_picture; }
    // None in the Arabic interface.
    TextLabel* caption() const { return m_caption; }

private:
    ToneSample m_sample;
    ChoiceRadio* m_radio {nullptr};
    TextLabel* m_title {nullptr};
    ToneSampleView* m_picture {nullptr};
    TextLabel* m_caption {nullptr};
};

} // namespace zorvi::app

/*
 * Puts one tone's card together from top to bottom: the dot beside the name, the sample's picture
 * and, in English, a caption. It is all built once in the constructor from the values passed in;
 * no method here alters the card later, so another selection or language needs a new card.
 */
#include "MainPages/Styles/ToneCard.h"

#include "Interface/StylePageCopy.h"
#include "Kit/Controls/ChoiceRadio.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Styles/ToneSampleView.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

ToneCard::ToneCard(StyleCategory category, ToneSample sample, bool selected, bool big, Lang lang, QWidget* parent)
    : ChoiceCard(selected, big ? 16 : 14, big ? 16 : 12, {}, parent)
    , m_sample(std::move(sample))
{
    // Read from m_sample, because the parameter was moved from in the initialiser list and no
    // longer holds the sample.
    const QString name = localText(StylePageCopy::toneKey(m_sample.tone), lang);
    setText(name);
    setAccessibleName(name);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(big ? 14 : 10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_radio = new ChoiceRadio(selected, big ? 18 : 16);
    m_title = new TextLabel(name,
        big ? TextFace::fixed(15, 16.5, FontWeight::semibold) : TextFace::fixed(14, 15.5, FontWeight::semibold),
        ColourRole::of(&Palette::text));
    heading->addWidget(m_radio, 0, Qt::AlignVCenter);
    heading->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addLayout(heading);
    m_picture = new ToneSampleView(ToneSamples::shape(category), m_sample, big);
    column->addWidget(m_picture);
    // In another language m_caption stays null, so callers of caption() have to check it.
    if (lang == Lang::en) {
        m_caption = new TextLabel(qtText(m_sample.english), TextFace::fixed(big ? 12.5 : 12, FontWeight::regular),
            ColourRole::of(&Palette::textMuted));
        m_caption->setWrap(TextBlock::Wrap::words);
        column->addWidget(m_caption);
    }
    setContent(content);
}

} // namespace zorvi::app

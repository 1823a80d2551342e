/*
 * Builds the content of one clean-up choice from its level and language, and hands it to the card
 * base class, which is given the selection and the level's name. Everything is put together once
 * in the constructor; the level is kept so that the owner can tell which choice a card stands for.
 */
#include "MainPages/Styles/CleanupCard.h"

#include "Interface/StylePageCopy.h"
#include "Kit/Controls/ChoiceRadio.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Text/TextLabel.h"
#include "QtSupport/LocalText.h"
#include "Settings/ToneSamples.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Readex Pro 14 with 3.5 between lines, in both languages.
const TextFace cleanupSampleFace {{14, FontWeight::regular, 21}, {14, FontWeight::regular, 21}};

} // namespace

CleanupCard::CleanupCard(CleanupLevel level, bool selected, Lang lang, QWidget* parent)
    : ChoiceCard(selected, 14, 12, localText(StylePageCopy::cleanupKey(level), lang), parent)
    , m_level(level)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    // Takes the same flag as the card base, so the dot and the card start out in agreement.
    m_radio = new ChoiceRadio(selected, 16);
    heading->addWidget(m_radio, 0, Qt::AlignVCenter);
    heading->addWidget(new TextLabel(localText(StylePageCopy::cleanupKey(level), lang),
                           TextFace::fixed(14, 15.5, FontWeight::semibold), ColourRole::of(&Palette::text)),
        0, Qt::AlignVCenter);
    if (StylePageCopy::isDefaultCleanup(level)) {
        m_defaultTag = new TextLabel(localText(K::defaultLevel, lang),
            TextFace {{11.5, FontWeight::regular, 16}, {12.5, FontWeight::regular, 18}},
            ColourRole::of(&Palette::textMuted));
        heading->addWidget(m_defaultTag, 0, Qt::AlignVCenter);
    }
    heading->addStretch(1);
    column->addLayout(heading);

    auto* description = new TextLabel(localText(StylePageCopy::cleanupDescriptionKey(level), lang),
        TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textSecondary));
    description->setWrap(TextBlock::Wrap::words);
    // A short description still takes up 40, so the sample box below it does not move up; a longer
    // one wraps and grows past that.
    description->setMinimumHeight(40);
    column->addWidget(description, 0, Qt::AlignTop);

    auto* box = new RoundedBox(ColourRole::of(&Palette::sidebar), 8);
    auto* boxColumn = new QVBoxLayout(box);
    box->setPadding({10, 8, 10, 8});
    // The sample is Arabic in both languages, and so is its box.
    box->setLayoutDirection(Qt::RightToLeft);
    // Chosen by level alone, with no language passed. The face gives both languages a line height
    // of 21: 14 × 1.25 is 17.5, and the 3.5 between lines makes up the rest.
    m_sample
        = new TextLabel(qtText(ToneSamples::cleanupSample(level)), cleanupSampleFace, ColourRole::of(&Palette::text));
    m_sample->setWrap(TextBlock::Wrap::words);
    boxColumn->addWidget(m_sample);
    column->addWidget(box);
    setContent(content);
}

} // namespace zorvi::app

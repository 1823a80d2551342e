/*
 * Puts the microphone row, the level meter and, once there is one, the verdict on a card, with a
 * link to the microphone search below. Only the meter follows the model live, repainting whenever
 * the microphone tests report a revision. The name and the verdict are read while the constructor
 * runs, so a changed state needs a newly built step.
 */
#include "OnboardingWindow/Steps/MicrophoneStep.h"

#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Models/MicTestsModel.h"
#include "Models/OnboardingModel.h"
#include "OnboardingWindow/Steps/StepLink.h"
#include "OnboardingWindow/Steps/StepMeter.h"
#include "OnboardingWindow/Steps/StepText.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zorvi::app {

MicrophoneStep::MicrophoneStep(OnboardingModel& model, QWidget* parent)
    : QWidget(parent)
{
    const Lang lang = model.lang();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* card = new RoundedBox(ColourRole::of(&Palette::sidebar), 14, this);
    auto* inside = new QVBoxLayout(card);
    card->setPadding({.leading = 16, .top = 16, .trailing = 16, .bottom = 16});
    inside->setSpacing(12);

    auto* micRow = new QHBoxLayout;
    micRow->setSpacing(10);
    micRow->addWidget(new SymbolView("mic", 15, ColourRole::of(&Palette::textSecondary), card));
    m_name = new TextLabel(qtText(model.micName()), TextFace::fixed(14.5, 15.5, FontWeight::regular),
        ColourRole::of(&Palette::text), card);
    // Together with the Ignored policy this keeps a long name from widening the card: the label
    // takes what the icon and the link leave, and elides the rest.
    m_name->setOverflow(TextBlock::Overflow::elideEnd);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    micRow->addWidget(m_name, 1);
    m_change = new StepLink(localText(K::obChangeMic, lang), StepLink::Chevron::none, card);
    connect(m_change, &QAbstractButton::clicked, this, [&model] {
        model.setMicVisible(false);
        model.setSubpanel(OnboardingSubpanel::microphone);
    });
    micRow->addWidget(m_change);
    inside->addLayout(micRow);

    // The meter asks for its level through a guarded pointer: should the model be destroyed first,
    // it reads 0.0 instead of following a dangling reference.
    const QPointer<OnboardingModel> guarded(&model);
    m_meter = new StepMeter([guarded] { return guarded ? guarded->meterLevel() : 0.0; }, card);
    // update() only schedules a repaint, so several revisions in quick succession can end in one;
    // qOverload picks the form without arguments.
    connect(&model.micTests(), &MicTestsModel::revisionChanged, m_meter, qOverload<>(&QWidget::update));
    inside->addWidget(m_meter);
    if (QWidget* state = stateRow(model))
        inside->addWidget(state);
    column->addWidget(card);

    m_find = new StepLink(localText(K::obFindMic, lang), StepLink::Chevron::forward, this);
    connect(m_find, &QAbstractButton::clicked, this, [&model] { model.openMicrophone(true); });
    column->addWidget(m_find, 0, Qt::AlignLeading);
}

// Returns null while listening, which leaves m_verdict null too. Otherwise it sets m_verdict and
// returns a widget without a parent, which the caller must add to a layout to give it an owner.
QWidget* MicrophoneStep::stateRow(OnboardingModel& model)
{
    const Lang lang = model.lang();
    switch (model.micState()) {
    case MicStepState::listening:
        return nullptr;
    case MicStepState::heard: {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new SymbolView("checkmark", 11, ColourRole::of(&Palette::successInk), row));
        m_verdict = new TextLabel(localText(K::obHeard, lang), StepText::body(FontWeight::semibold),
            ColourRole::of(&Palette::successInk), row);
        m_verdict->setAccessibleName(m_verdict->text());
        line->addWidget(m_verdict);
        line->addStretch(1);
        return row;
    }
    // Both states share the box built below and differ only in colours and texts: danger for an
    // unavailable microphone, warning for one that was not heard.
    case MicStepState::notHeard:
    case MicStepState::unavailable:
        break;
    }
    const bool unavailable = model.micState() == MicStepState::unavailable;
    const ColourRole ink = ColourRole::of(unavailable ? &Palette::dangerInk : &Palette::warningInk);
    auto* box = new RoundedBox(ColourRole::of(unavailable ? &Palette::dangerSoft : &Palette::warningSoft), 10);
    auto* line = new QHBoxLayout(box);
    box->setPadding({.leading = 12, .top = 10, .trailing = 12, .bottom = 10});
    line->setSpacing(8);
    auto* symbolColumn = new QVBoxLayout;
    // Two pixels down, and with a stretch below, the symbol stays beside the heading however many
    // lines the body takes.
    symbolColumn->setContentsMargins(0, 2, 0, 0);
    symbolColumn->addWidget(new SymbolView("exclamationmark.triangle", 12, ink, box));
    symbolColumn->addStretch(1);
    line->addLayout(symbolColumn);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_verdict = new TextLabel(localText(unavailable ? K::obNoMicTitle : K::obNoHearTitle, lang),
        StepText::body(FontWeight::semibold, 2), ink, box);
    m_verdict->setWrap(TextBlock::Wrap::words);
    m_verdict->setAccessibleName(m_verdict->text());
    texts->addWidget(m_verdict);
    auto* body = new TextLabel(localText(unavailable ? K::obNoMicBody : K::obNoHearBody, lang),
        StepText::body(FontWeight::regular, 2), ink, box);
    body->setWrap(TextBlock::Wrap::words);
    texts->addWidget(body);
    line->addLayout(texts, 1);
    return box;
}

} // namespace zorvi::app

/*
 * Lays two cards side by side, each made by card() from the model's key caps and texts, and puts
 * two links under them. The constructor takes what it shows from the model once; the links only
 * call the model and change nothing here, so a new key or preset shows up when the step is built
 * anew.
 */
#include "OnboardingWindow/Steps/KeysStep.h"

#include "Interface/L10n.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Text/TextLabel.h"
#include "Models/OnboardingModel.h"
#include "OnboardingWindow/Steps/StepKeyCap.h"
#include "OnboardingWindow/Steps/StepLink.h"
#include "OnboardingWindow/Steps/StepText.h"
#include "QtSupport/LocalText.h"
#include "ShortcutDisplay/ShortcutListCopy.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Joins the legends with spaces, so "Ctrl" and "Alt" become "Ctrl Alt" on one cap; with no legends
// the cap shows a dash instead of staying blank.
QString capSymbol(const std::vector<std::string>& caps)
{
    if (caps.empty())
        return QStringLiteral("–");
    QStringList legends;
    for (const std::string& cap : caps)
        legends.append(qtText(cap));
    return legends.join(QLatin1Char(' '));
}

} // namespace

KeysStep::KeysStep(OnboardingModel& model, QWidget* parent)
    : QWidget(parent)
{
    const Lang lang = model.lang();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    // Both cards take the row's height: the taller text sets it for both.
    cards->addWidget(card(model, false, K::obHoldTitle, K::obHoldSub), 1);
    // Must come after the hold card: card() appends to m_caps as it goes, and caps() promises that
    // order.
    cards->addWidget(card(model, true, K::obDblTitle, K::obDblSub), 1);
    column->addLayout(cards);

    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    m_change = new StepLink(localText(K::obChangeKeys, lang), StepLink::Chevron::none, this);
    connect(m_change, &QAbstractButton::clicked, this, [&model] { model.setSubpanel(OnboardingSubpanel::shortcuts); });
    links->addWidget(m_change);
    const QString preset = qtText(ShortcutListCopy::alternativeKeys(lang));
    // The tick is part of the label and reflects the preset at the moment of building.
    m_preset = new StepLink(
        model.alternativeKeysOn() ? QStringLiteral("✓ ") + preset : preset, StepLink::Chevron::none, this);
    connect(m_preset, &QAbstractButton::clicked, this, [&model] { model.switchKeyPreset(); });
    links->addWidget(m_preset);
    links->addStretch(1);
    column->addLayout(links);
}

// Builds one card as a child of this step and adds its caps to m_caps, two when `twice` is set.
// The text under the heading has its {0} replaced by the model's talk key.
QWidget* KeysStep::card(OnboardingModel& model, bool twice, K title, K sub)
{
    const Lang lang = model.lang();
    auto* card = new RoundedBox(ColourRole::of(&Palette::sidebar), 14, this);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(card);
    card->setPadding({.leading = 14, .top = 18, .trailing = 14, .bottom = 18});
    stack->setSpacing(12);

    auto* capsRow = new QWidget(card);
    // The keys lie as they do on the keyboard, in every language.
    capsRow->setLayoutDirection(Qt::LeftToRight);
    auto* capsLine = new QHBoxLayout(capsRow);
    capsLine->setContentsMargins(0, 0, 0, 0);
    capsLine->setSpacing(8);
    // Equal stretches before and after the caps keep one cap or two in the middle.
    capsLine->addStretch(1);
    const QString symbol = capSymbol(model.keyCaps());
    const QString name = qtText(model.keyCapName());
    for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
        auto* cap = new StepKeyCap(symbol, name, capsRow);
        m_caps.append(cap);
        capsLine->addWidget(cap);
    }
    capsLine->addStretch(1);
    stack->addWidget(capsRow);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new TextLabel(
        localText(title, lang), TextFace::fixed(15, 16, FontWeight::semibold), ColourRole::of(&Palette::text), card);
    heading->setAlignment(Qt::AlignHCenter);
    texts->addWidget(heading);
    auto* line = new TextLabel(qtText(L10n::replacing(L10n::t(sub, lang), "{0}", model.talkKey())), StepText::body(),
        ColourRole::of(&Palette::textSecondary), card);
    line->setAlignment(Qt::AlignHCenter);
    line->setWrap(TextBlock::Wrap::words);
    texts->addWidget(line);
    stack->addLayout(texts);
    // Takes up the spare height when the other card's text is longer, so caps and heading stay at
    // the top of both.
    stack->addStretch(1);
    return card;
}

} // namespace zorvi::app

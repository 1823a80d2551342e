/*
 * Builds the tab once, in its constructor, from the layout that the card carries. Two layouts go
 * to the grid of facts, the others to a centred column, and both paths share the helpers for the
 * make button and the problem line. The buttons call back through the actions handed in, and an
 * action left empty makes its button do nothing. Nothing here updates the widgets later, so a
 * changed card needs a new tab. Pointers to buttons and labels stay null in layouts that don't
 * create them.
 */
#include "MainPages/Insights/VoiceTab.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Insights/ProgressRing.h"
#include "MainPages/Insights/Skeleton.h"
#include "MainPages/Insights/VoiceFactCard.h"
#include "QtSupport/LocalText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

namespace zorvi::app {

namespace {

// The alignment centres the text inside the label, so the label itself can be given the column's
// whole width.
TextLabel* voiceHeading(const QString& text)
{
    auto* label = new TextLabel(text, TextFace::style(TextStyle::sheetTitle), ColourRole::of(&Palette::text));
    label->setAlignment(Qt::AlignHCenter);
    label->setWrap(TextBlock::Wrap::words);
    return label;
}

TextLabel* voiceBody(const QString& text)
{
    auto* label = new TextLabel(text, TextFace::style(TextStyle::body), ColourRole::of(&Palette::textSecondary));
    label->setAlignment(Qt::AlignHCenter);
    label->setWrap(TextBlock::Wrap::words);
    return label;
}

} // namespace

// The card is read during construction and not kept; its layout is copied for later queries.
VoiceTab::VoiceTab(const VoiceCard& card, Lang lang, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_layout(card.layout)
    , m_actions(std::move(actions))
{
    if (card.layout == VoiceCard::Layout::profile || card.layout == VoiceCard::Layout::update)
        facts(card, lang);
    else
        centred(card, lang);
}

// Creates the make button and remembers it in m_make. It has no parent yet: the layout that the
// caller adds it to hands it to the tab.
AppButton* VoiceTab::makeButtonFor(const VoiceCard& card)
{
    m_make
        = new AppButton(QString::fromStdString(card.makeTitle), AppButtonStyle {.kind = AppButtonStyle::Kind::primary});
    m_make->setEnabled(card.makeEnabled);
    // Greyed out until the profile arrives.
    m_make->setOpacity(card.makeEnabled ? 1.0 : 0.4);
    // The tab is the connection's context object, so the lambda can't run after the tab is gone.
    connect(m_make, &AppButton::clicked, this, [this] {
        if (m_actions.make)
            m_actions.make();
    });
    return m_make;
}

// Returns null when the card reports no problem, and m_problem then stays null too. Callers must
// allow for that before adding the result to a layout.
TextLabel* VoiceTab::problemFor(const VoiceCard& card, Lang lang)
{
    if (!card.problem)
        return nullptr;
    m_problem = new TextLabel(
        localText(*card.problem, lang), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::dangerInk));
    m_problem->setAlignment(Qt::AlignHCenter);
    m_problem->setWrap(TextBlock::Wrap::words);
    return m_problem;
}

// Stacks the widgets of the skeleton, locked, invitation and hidden layouts in one column.
void VoiceTab::centred(const VoiceCard& card, Lang lang)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 60, 0, 70);
    column->setSpacing(16);
    // Skips null, which lets the result of problemFor be passed straight in. The default alignment
    // keeps a child at its own width in the middle; passing {} lets it fill the column, which the
    // wrapping labels use to get the full width for their lines.
    const auto add = [column](QWidget* child, Qt::Alignment alignment = Qt::AlignHCenter) {
        if (child)
            column->addWidget(child, 0, alignment);
    };
    switch (card.layout) {
    case VoiceCard::Layout::skeleton:
        // A ring at 0 with empty texts, since no figures are available in this layout.
        add(new ProgressRing(0, {}));
        add(new Skeleton(280, 16));
        add(new Skeleton(160, 12));
        break;
    case VoiceCard::Layout::locked:
        add(new ProgressRing(
            card.ringFraction, {QString::fromStdString(card.ring.value), QString::fromStdString(card.ring.of)}));
        add(voiceHeading(localText(K::voiceLockedTitle, lang)), {});
        add(voiceBody(QString::fromStdString(card.wordsToGo)), {});
        break;
    case VoiceCard::Layout::invitation:
        add(new ProgressRing(
            card.ringFraction, {QString::fromStdString(card.ring.value), QString::fromStdString(card.ring.of)}));
        add(voiceHeading(localText(K::voiceReadyTitle, lang)), {});
        add(makeButtonFor(card));
        add(problemFor(card, lang), {});
        break;
    case VoiceCard::Layout::hidden: {
        add(voiceHeading(localText(K::voiceHiddenTitle, lang)), {});
        add(voiceBody(localText(K::voiceHiddenBody, lang)), {});
        m_open = new AppButton(
            localText(K::openDataPrivacy, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::secondary});
        connect(m_open, &AppButton::clicked, this, [this] {
            if (m_actions.openDataPrivacy)
                m_actions.openDataPrivacy();
        });
        add(m_open);
        break;
    }
    // The constructor sends these two to facts(); they are listed so that the switch names them.
    case VoiceCard::Layout::profile:
    case VoiceCard::Layout::update:
        break;
    }
}

// Arranges the four facts in two columns of equal width. The returned holder has no parent until
// the caller adds it to a layout.
QWidget* VoiceTab::grid(const VoiceProfile& profile, Lang lang)
{
    auto* holder = new QWidget;
    auto* cells = new QGridLayout(holder);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(12);
    // The pointers refer to strings inside the profile, which must outlive this call but no
    // longer, as each text is converted to a QString below.
    const std::array<std::pair<K, const std::string*>, 4> facts {{
        {K::voiceArchetype, &profile.archetype},
        {K::voiceCatchphrase, &profile.catchphrase},
        {K::voiceCorrectedWord, &profile.mostCorrectedWord},
        {K::voiceActiveTime, &profile.mostActiveTime},
    }};
    for (std::size_t index = 0; index < facts.size(); ++index) {
        // The cells fill row by row: index 1 lands in row 0, column 1, and index 2 in row 1,
        // column 0. Index 0 is the highlighted card.
        const int row = static_cast<int>(index / 2);
        const int column = static_cast<int>(index % 2);
        cells->addWidget(new VoiceFactCard(localText(facts[index].first, lang),
                             QString::fromStdString(*facts[index].second), index == 0),
            row, column);
    }
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    return holder;
}

// Needs card.profile to be set, because both branches dereference it without a check. An update
// puts the make button above the grid and the foot alone below it; a ready profile has the foot
// and the share button side by side.
void VoiceTab::facts(const VoiceCard& card, Lang lang)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Created before the branch because both arrangements show it, each in a different place.
    m_foot = new TextLabel(
        QString::fromStdString(card.foot), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted));
    m_foot->setWrap(TextBlock::Wrap::words);
    if (card.layout == VoiceCard::Layout::update) {
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(new TextLabel(localText(K::voiceUpdateReady, lang),
            TextFace::fixed(14, 15.5, FontWeight::semibold), ColourRole::of(&Palette::text)));
        header->addStretch(1);
        header->addWidget(makeButtonFor(card));
        column->addLayout(header);
        if (TextLabel* problem = problemFor(card, lang))
            column->addWidget(problem);
        column->addWidget(grid(*card.profile, lang));
        column->addWidget(m_foot);
        return;
    }
    column->addWidget(grid(*card.profile, lang));
    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    // The stretch gives the foot the spare width, which pushes the share button to the far edge.
    footer->addWidget(m_foot, 1);
    m_share = new AppButton(localText(K::shareLink, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::secondary});
    m_share->setSymbol("square.and.arrow.up");
    connect(m_share, &AppButton::clicked, this, [this] {
        if (m_actions.share)
            m_actions.share();
    });
    footer->addWidget(m_share, 0, Qt::AlignVCenter);
    column->addLayout(footer);
}

} // namespace zorvi::app

/*
 * Shows a snapshot of the model's state as widgets and builds them anew once the model reports a
 * change that the snapshot no longer matches. build() takes the snapshot into m_drawn, then makes
 * either the wizard or the tabbed page, and sets the pointers of the form it did not make to null.
 * The click handlers touch no widget themselves: they call the model, whose changed signal leads
 * back here, where upToDate() compares the state with m_drawn. replaced() fits the Return
 * shortcuts to the form built last.
 */
#include "MainPages/Styles/StylesPage.h"

#include "Interface/StylePageCopy.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Status/FilledTag.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Styles/AppsLine.h"
#include "MainPages/Styles/CleanupCard.h"
#include "MainPages/Styles/SignOffSection.h"
#include "MainPages/Styles/StyleWizardView.h"
#include "MainPages/Styles/ToneCard.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace zorvi::app {

StylesPage::StylesPage(StylesPageModel& model, QWidget* parent)
    : RebuildingView(parent)
    , m_model(model)
{
    // While the wizard shows, its main button is the window's default: Return presses it wherever the focus is.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Qt tells the main Return key from the keypad's Enter, hence two shortcuts. They are
        // children of the page itself, not of what build() makes, so they outlive the rebuilds.
        auto* press = new QShortcut(QKeySequence(key), this);
        connect(press, &QShortcut::activated, this, [this] {
            // The wizard is looked up at the press, not captured, because each build that shows
            // one makes a new one.
            if (m_wizard != nullptr)
                m_wizard->nextButton()->click();
        });
        m_returnKeys.append(press);
    }
    // Both shortcuts are in the list before the first build, so a replaced() that follows it
    // reaches them.
    rebuild();
    // A change the page does not show (a profile's other parts) keeps it, and the focus in it; one it shows
    // builds it again, never under the feet of the card or menu whose click changed the model.
    connect(&m_model, &StylesPageModel::changed, this, [this] {
        if (!upToDate())
            rebuildSoon();
    });
}

QWidget* StylesPage::build()
{
    // The whole build reads this one copy, so upToDate() compares against exactly what was drawn.
    m_drawn = m_model.state();
    // page() and cleanup() append to these lists, so pointers to the last build's cards have to go
    // first. Clearing deletes no card. With the wizard open both lists stay empty.
    m_toneCards.clear();
    m_cleanupCards.clear();
    if (m_drawn.wizard) {
        m_wizard = new StyleWizardView(m_model, m_drawn);
        m_template = nullptr;
        m_banner = nullptr;
        m_appsLine = nullptr;
        m_signOff = nullptr;
        return m_wizard;
    }
    m_wizard = nullptr;
    return page(m_drawn);
}

// An enabled shortcut takes its key before the focused widget sees it, so these have to be off
// while the page has fields to type in.
void StylesPage::replaced()
{
    // Without the wizard Return is the fields' own.
    for (QShortcut* press : m_returnKeys)
        press->setEnabled(m_wizard != nullptr);
}

QWidget* StylesPage::page(const StylesPageModel::StylesPageState& state)
{
    const Lang lang = state.lang;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* tones = new QHBoxLayout;
    tones->setSpacing(12);
    for (const StylesPageModel::ToneChoice& choice : state.tones) {
        auto* card = new ToneCard(state.tab, choice.sample, choice.selected, false, lang);
        // The tone is copied into the handler, since choice refers into m_drawn, which the next
        // build overwrites.
        connect(card, &QAbstractButton::clicked, this, [this, tone = choice.sample.tone] { m_model.chooseTone(tone); });
        // Equal stretch shares the width evenly, and the top alignment lets a short card keep its
        // own height beside a taller one.
        tones->addWidget(card, 1, Qt::AlignTop);
        m_toneCards.append(card);
    }
    // Until this call the row belongs to no widget; joining the column is what makes its cards
    // children of content.
    column->addLayout(tones);

    m_appsLine = new AppsLine(state.apps, lang);
    connect(m_appsLine, &AppsLine::moveRequested, this,
        [this](const StyleApp& app, StyleCategory category) { m_model.moveApp(app, category); });
    connect(m_appsLine, &AppsLine::removeRequested, this,
        [this](const QString& host) { m_model.removeWebsite(host.toStdString()); });
    connect(m_appsLine, &AppsLine::addRequested, this, [this] { m_model.addAppOrWebsite(); });
    column->addWidget(m_appsLine);

    // Reset first, or a tab without a sign-off would keep the pointer from an earlier build.
    m_signOff = nullptr;
    if (state.signOff) {
        column->addSpacing(8);
        m_signOff = new SignOffSection(m_model, *state.signOff, lang);
        column->addWidget(m_signOff);
    }
    column->addSpacing(8);
    column->addWidget(cleanup(state));

    m_banner = nullptr;
    if (state.bannerShown) {
        m_banner = new TeachingBanner({
            .title = {},
            .message = localText(K::styleBanner, lang),
            .action = localText(K::startNow, lang),
        });
        connect(m_banner, &TeachingBanner::actionClicked, this, [this] { m_model.startWizard(); });
        connect(m_banner, &TeachingBanner::closeClicked, this, [this] { m_model.closeBanner(); });
    }

    QStringList titles;
    int selected = 0;
    // A tab's index is the category's index in this list, and onSelect reads the same list back.
    // With the third category open, selected is 2, and a click on tab 2 selects that category
    // again. Titles in another order would open the wrong one.
    const auto categories = rawCases<StyleCategory>();
    for (std::size_t index = 0; index < categories.size(); ++index) {
        titles.append(localText(StylePageCopy::tabKey(categories[index]), lang));
        if (categories[index] == state.tab)
            selected = static_cast<int>(index);
    }
    m_template = new PageTemplate(
        PageTemplate::Parts {
            .title = localText(K::stylePage, lang),
            .tabs = PageTabs {
                .titles = titles,
                .selected = selected,
                .onSelect =
                    [this](int index) {
                        m_model.selectTab(rawCases<StyleCategory>()[static_cast<std::size_t>(index)]);
                    },
            },
            .banner = m_banner,
        },
        content);
    return m_template;
}

QWidget* StylesPage::cleanup(const StylesPageModel::StylesPageState& state)
{
    const Lang lang = state.lang;
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(new TextLabel(localText(K::cleanupTitle, lang), TextFace::style(TextStyle::sectionTitle),
                           ColourRole::of(&Palette::text)),
        0, Qt::AlignVCenter);
    heading->addWidget(new FilledTag(localText(K::beta, lang),
                           FilledTag::Look {
                               .face = TextFace::fixed(11.5, FontWeight::semibold),
                               .text = ColourRole::of(&Palette::warningInk),
                               .fill = ColourRole::of(&Palette::warningSoft),
                               .corner = 5,
                               .hPadding = 7,
                               .height = 20,
                           }),
        0, Qt::AlignVCenter);
    heading->addStretch(1);
    column->addLayout(heading);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    // There is no button group: the one selected card is the one whose level equals the state's,
    // so a click shows its effect only through the next build.
    for (const CleanupLevel level : rawCases<CleanupLevel>()) {
        auto* card = new CleanupCard(level, level == state.cleanup, lang);
        connect(card, &QAbstractButton::clicked, this, [this, level] { m_model.setCleanupLevel(level); });
        cards->addWidget(card, 1, Qt::AlignTop);
        m_cleanupCards.append(card);
    }
    column->addLayout(cards);
    return section;
}

} // namespace zorvi::app

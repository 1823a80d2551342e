/*
 * Builds the page from the page object and decides, for each change of the model, between a new
 * build and a small patch. build() stores a snapshot of what it draws in m_drawn, and upToDate()
 * compares that with the model's present state. When they differ, modelChanged() asks for a later
 * rebuild; when they match, it passes new rows to the kinds chart. Presses and pointer moves go to
 * the model and come back through the same signal.
 */
#include "MainPages/Insights/InsightsPage.h"

#include "InsightsPage/InsightsPageModel.h"
#include "Kit/PageKit/PageTemplate.h"
#include "MainPages/Insights/KindsChart.h"
#include "MainPages/Insights/UsageCards.h"
#include "MainPages/Insights/VoiceTab.h"
#include "Models/InsightsPageObject.h"
#include "Models/InsightsUsage.h"
#include "Models/VoiceCard.h"
#include "QtSupport/LocalText.h"
#include "ShareCards/ShareCardTag.h"

#include <QShowEvent>

namespace zorvi::app {

// The page object is kept by reference and has to outlive this widget.
InsightsPage::InsightsPage(InsightsPageObject& page, QWidget* parent)
    : RebuildingView(parent)
    , m_page(page)
{
    rebuild();
    connect(&m_page, &InsightsPageObject::changed, this, [this] { modelChanged(); });
    // A language change touches every text, so it skips the comparison in modelChanged().
    connect(&m_page, &InsightsPageObject::langChanged, this, [this] { rebuildSoon(); });
}

PageTemplate* InsightsPage::pageTemplate() const
{
    return m_template;
}

UsageCards* InsightsPage::usageCards() const
{
    return m_usage;
}

VoiceTab* InsightsPage::voiceTab() const
{
    return m_voice;
}

// The hovered kind is left out on purpose: with it, each pointer move over the chart would count
// as a new state and rebuild the page.
InsightsPage::Drawn InsightsPage::drawn() const
{
    const InsightsPageModel& model = m_page.model();
    return Drawn {
        .revision = model.revision(),
        .tab = model.tab(),
        .generating = model.generating(),
        .problem = model.voiceProblem(),
        .lang = m_page.lang(),
    };
}

void InsightsPage::modelChanged()
{
    // Never under the feet of the button or tab whose press changed the model.
    if (!upToDate()) {
        rebuildSoon();
        return;
    }
    // Only the kind under the pointer can have changed.
    if (m_usage) {
        // On the voice tab m_usage is null and a hover change has nothing to update.
        const InsightsPageModel& model = m_page.model();
        const Lang lang = m_page.lang();
        m_usage->setKinds(InsightsUsage::make(model.model(m_page.now(), lang), model.hoveredKind(), lang).kinds);
    }
}

QWidget* InsightsPage::build()
{
    InsightsPageModel& model = m_page.model();
    const Lang lang = m_page.lang();
    // Taken in the same pass as the record below, so the snapshot describes the widgets about to
    // be made.
    m_drawn = drawn();
    const InsightsModel record = model.model(m_page.now(), lang);

    QWidget* content = nullptr;
    if (model.tab() == 0) {
        m_usage = new UsageCards(InsightsUsage::make(record, model.hoveredKind(), lang), lang);
        m_usage->kindsChart()->onEnter = [this](InsightsKind kind) { m_page.model().pointerEntered(kind); };
        m_usage->kindsChart()->onLeave = [this](InsightsKind kind) { m_page.model().pointerLeft(kind); };
        // Cleared by hand, so that voiceTab() answers null at once even if the earlier tab's
        // widget still exists.
        m_voice = nullptr;
        content = m_usage;
    } else {
        m_voice = new VoiceTab(VoiceCard::make(record, model.generating(), model.voiceProblem(), lang), lang,
            VoiceTab::Actions {
                .make =
                    [this] {
                        InsightsPageModel& insights = m_page.model();
                        // A second press while a profile is being generated does nothing.
                        if (!insights.generating())
                            insights.generate(m_page.lang());
                    },
                .share = [this] { m_page.share(ShareCardTag::voiceProfile); },
                .openDataPrivacy = [this] { m_page.openDataPrivacy(); },
            });
        m_usage = nullptr;
        content = m_voice;
    }

    QList<PageAction> actions;
    if (!model.shareDeck(m_page.now(), lang).empty()) {
        actions.append(PageAction {
            .title = localText(K::shareLink, lang),
            .systemImage = "square.and.arrow.up",
            .kind = PageAction::Kind::secondary,
            .action = [this] { m_page.share(ShareCardTag::monthWords); },
        });
    }
    auto* page = new PageTemplate(
        PageTemplate::Parts {
            .title = localText(K::insights, lang),
            .actions = actions,
            .tabs = PageTabs {
                .titles = {localText(K::yourUsage, lang), localText(K::yourVoice, lang)},
                .selected = model.tab(),
                .onSelect = [this](int index) { m_page.model().setTab(index); },
            },
        },
        content);
    m_template = page;
    return page;
}

void InsightsPage::showEvent(QShowEvent* event)
{
    RebuildingView::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored, and does not count as appearing.
    if (!event->spontaneous())
        m_page.model().appeared();
}

} // namespace zorvi::app

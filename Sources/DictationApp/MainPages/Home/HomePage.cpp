/*
 * Shows the home page's model as a column of widgets and keeps the column in step with it. Each
 * model signal leads to one small update: figures and rows are refreshed in place, while the reset
 * bar and the teaching element are dropped and built again. A change of the guide rebuilds the
 * whole column, since the open guide replaces everything in it. The history sits in a slot of its
 * own, so its contents can change without moving the other parts. Confirmation sheets live in an
 * overlay on an ancestor widget and wait until the page is visible.
 */
#include "MainPages/Home/HomePage.h"

#include "HomeHistory/HomeHistoryModel.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/PageKit/SearchField.h"
#include "Kit/PageKit/SheetOverlay.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Home/ChecklistCard.h"
#include "MainPages/Home/HistoryConfirmSheet.h"
#include "MainPages/Home/HistoryEmptyView.h"
#include "MainPages/Home/HistoryListView.h"
#include "MainPages/Home/HistoryOffCard.h"
#include "MainPages/Home/QuietGuideView.h"
#include "MainPages/Home/StatsStrip.h"
#include "Onboarding/PrivacyNotice.h"
#include "QtSupport/DropWidget.h"
#include "QtSupport/LocalText.h"

#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The nearest ancestor that shows sheets over itself: the window's content.
QWidget* sheetHost(QWidget* from)
{
    // Only direct children count, so an ancestor that merely contains a sheet host somewhere
    // deeper is not taken for one. With no host found, the top-level window serves.
    for (QWidget* ancestor = from->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (!ancestor->findChildren<SheetOverlay*>(Qt::FindDirectChildrenOnly).isEmpty())
            return ancestor;
    return from->window();
}

} // namespace

HomePage::HomePage(HomePageModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    const Lang lang = m_model->lang();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Typing goes to the model, and `queryChanged` below brings the model's query back, so the
    // field also follows a query set elsewhere.
    m_search = new SearchField(
        localText(K::searchDictations, lang), [this](std::string query) { m_model->setQuery(std::move(query)); });
    m_search->setFixedWidth(250);
    m_search->setText(m_model->query());
    m_body = new QWidget;
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    m_frame = new PageTemplate({.title = localText(K::home, lang), .accessory = m_search}, m_body);
    outer->addWidget(m_frame);

    // The strip, like the list further down, does not exist while the guide is open, so these
    // handlers check first. Nothing is lost, as `showContent` reads the model afresh.
    connect(m_model, &HomePageModel::statsChanged, this, [this] {
        if (m_stats)
            m_stats->setStats(m_model->stats());
    });
    connect(m_model, &HomePageModel::historyResetChanged, this, [this] { showResetBar(); });
    connect(m_model, &HomePageModel::teachingChanged, this, [this] { showTeaching(); });
    connect(m_model, &HomePageModel::guideChanged, this, [this] { showContent(); });
    connect(m_model, &HomePageModel::listChanged, this, [this] { showHistory(); });
    connect(m_model, &HomePageModel::rowStateChanged, this, [this] {
        if (m_list)
            m_list->refreshRows();
    });
    connect(m_model, &HomePageModel::iconsChanged, this, [this] {
        if (m_list)
            m_list->refreshIcons();
    });
    connect(m_model, &HomePageModel::queryChanged, this, [this] { m_search->setText(m_model->query()); });
    connect(m_model, &HomePageModel::sheetChanged, this, [this] { showSheet(); });
    showContent();
}

// The overlay was created on the host widget and not on the page, so the page has to remove it
// itself. The guarded pointer is null if the host has already deleted it.
HomePage::~HomePage()
{
    if (m_sheet)
        m_sheet->deleteLater();
}

QWidget* HomePage::sheetView() const
{
    return m_sheet && m_sheet->isPresenting() ? m_sheet->sheet() : nullptr;
}

void HomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->shown();
    // A sheet requested while the page was hidden was held back by `showSheet`; this call presents
    // it now.
    showSheet();
}

// Rebuilds the column from nothing, at construction and whenever the guide opens or closes. On the
// first call all the pointers are still null.
void HomePage::showContent()
{
    dropWidget(m_resetBar);
    dropWidget(m_teaching);
    dropWidget(m_guide);
    dropWidget(m_stats);
    // The history view and the list lie inside the slot and go with it, so their pointers are
    // cleared by hand. The section has to be forgotten as well, or `showHistory` would take an
    // unchanged section for one already on screen and leave the new slot empty.
    if (m_historySlot) {
        dropWidget(m_historySlot);
        m_history = nullptr;
        m_list = nullptr;
        m_shownSection.reset();
    }
    // With the guide open there is no strip and no slot. The update functions check for this
    // themselves, because their signals can still arrive.
    if (m_model->guideOpen()) {
        m_guide = new QuietGuideView(m_model->lang(), [this] { m_model->setGuideOpen(false); });
        m_column->addWidget(m_guide);
        return;
    }
    m_stats = new StatsStrip(m_model->stats());
    m_column->addWidget(m_stats);
    m_historySlot = new QWidget;
    m_historyColumn = new QVBoxLayout(m_historySlot);
    // Two more above the history than between the other parts.
    m_historyColumn->setContentsMargins(0, 2, 0, 0);
    m_historyColumn->setSpacing(0);
    m_column->addWidget(m_historySlot);
    // The strip and the slot have to be in the column by now, since the bar and the teaching
    // element are inserted relative to what is already there.
    showResetBar();
    showTeaching();
    showHistory();
}

// Safe to repeat: the old bar goes first, and a new one is made only if the model still reports a
// reset and the guide is closed. Index 0 puts it above the figures.
void HomePage::showResetBar()
{
    dropWidget(m_resetBar);
    if (m_model->guideOpen() || !m_model->historyReset())
        return;
    const Lang lang = m_model->lang();
    m_resetBar = new NoticeBar(localText(K::historyResetBar, lang), NoticeBar::Tone::warning, localText(K::gotIt, lang),
        [this] { m_model->dismissHistoryReset(); });
    m_column->insertWidget(0, m_resetBar);
}

// The place is looked up from the strip at each call, because the reset bar may or may not be
// above it. With the bar the strip is at 1 and the element goes to 2; without it they are at 0 and
// 1. Either way the element comes before the history slot.
void HomePage::showTeaching()
{
    dropWidget(m_teaching);
    if (m_model->guideOpen())
        return;
    m_teaching = makeTeaching();
    if (m_teaching)
        m_column->insertWidget(m_column->indexOf(m_stats) + 1, m_teaching);
}

// Turns the one alternative the model holds into a widget, or returns null when it is none of the
// three handled here. The caller places the result in the column.
QWidget* HomePage::makeTeaching()
{
    const Lang lang = m_model->lang();
    const HomePageModel::Teaching teaching = m_model->teaching();
    if (const auto* privacy = std::get_if<HomePageModel::PrivacySlot>(&teaching)) {
        // `teaching` is a local copy that ends with this function, so the handlers capture the
        // user's id by value and not the pointer into it.
        const std::string userId = privacy->userId;
        auto* card = new TeachingBanner({
            .title = qtText(PrivacyNotice::title(lang)),
            .message = qtText(PrivacyNotice::message(lang)),
            .action = qtText(PrivacyNotice::action(lang)),
        });
        connect(card, &TeachingBanner::actionClicked, this, [this, userId] { m_model->openPrivacyNotice(userId); });
        connect(card, &TeachingBanner::closeClicked, this, [this, userId] { m_model->closePrivacyNotice(userId); });
        return card;
    }
    if (const auto* banner = std::get_if<HomeBanner>(&teaching)) {
        const HomeBanner shown = *banner;
        TeachingBanner::Content content {
            .title = qtText(HomeBanners::title(shown, lang)),
            .message = qtText(HomeBanners::message(shown, lang)),
        };
        if (const auto link = HomeBanners::link(shown, lang))
            content.link = qtText(*link);
        if (const auto action = HomeBanners::action(shown, lang))
            content.action = qtText(*action);
        auto* card = new TeachingBanner(std::move(content));
        // The link and the action button lead to the same model call; which of them appears
        // depends on the texts this banner supplies.
        connect(card, &TeachingBanner::linkClicked, this, [this, shown] { m_model->actOn(shown); });
        connect(card, &TeachingBanner::actionClicked, this, [this, shown] { m_model->actOn(shown); });
        connect(card, &TeachingBanner::closeClicked, this, [this, shown] { m_model->closeBanner(shown); });
        return card;
    }
    if (const auto* checklist = std::get_if<GettingStarted>(&teaching)) {
        return new ChecklistCard(*checklist, lang,
            {
                .skip = [this](ChecklistItem item) { m_model->skip(item); },
                .close = [this] { m_model->closeChecklist(); },
            });
    }
    return nullptr;
}

// Brings the slot to the model's current section. An existing list is refilled and kept; other
// sections are replaced only when the section or its text may have changed.
void HomePage::showHistory()
{
    if (!m_historySlot)
        return;
    const HomePageModel::Section section = m_model->section();
    const Lang lang = m_model->lang();
    if (section == HomePageModel::Section::rows && m_list) {
        m_list->setList(m_model->list());
        m_shownSection = section;
        return;
    }
    // The no-match line follows the query as typed.
    if (m_shownSection == section && section != HomePageModel::Section::noMatches
        && section != HomePageModel::Section::empty)
        return;
    // Reached on a change of section, and again for the two sections whose text can change while
    // they stay. If "ab" and then "abc" both find nothing, the section remains the same but the
    // line is built anew.
    dropWidget(m_history);
    // While rows are shown, the list and the history view are the same widget, so the list's
    // pointer must not outlast the drop above.
    m_list = nullptr;
    m_shownSection = section;
    switch (section) {
    case HomePageModel::Section::loading:
        // Loading shows nothing, yet a blank widget is made so that the shared `addWidget` at the
        // end has one to add in this case too.
        m_history = new QWidget;
        break;
    case HomePageModel::Section::off:
        m_history = new HistoryOffCard(lang, [this] { m_model->openDataPrivacy(); });
        break;
    case HomePageModel::Section::empty:
        m_history = new HistoryEmptyView(qtText(m_model->emptyLine()));
        break;
    case HomePageModel::Section::noMatches: {
        auto* line = new TextLabel(qtText(m_model->noMatchesLine()),
            TextFace {
                .english = {.size = 14, .weight = FontWeight::regular, .line = 21},
                .arabic = {.size = 15.5, .weight = FontWeight::regular, .line = 26},
            },
            ColourRole::of(&Palette::textMuted));
        line->setWrap(TextBlock::Wrap::words);
        line->setAlignment(Qt::AlignHCenter);
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 24, 0, 0);
        column->addWidget(line);
        m_history = holder;
        break;
    }
    case HomePageModel::Section::rows:
        m_list = new HistoryListView(*m_model);
        m_list->setList(m_model->list());
        m_history = m_list;
        break;
    }
    m_historyColumn->addWidget(m_history);
}

// Creates the overlay at the first sheet and reuses it. If the host has deleted it meanwhile, the
// guarded pointer is null and the next call makes another.
SheetOverlay* HomePage::sheetOverlay()
{
    if (!m_sheet)
        m_sheet = new SheetOverlay(sheetHost(this));
    return m_sheet;
}

// Compares the id of the sheet the model wants with the id last handled, then presents or
// dismisses.
void HomePage::showSheet()
{
    const auto& sheet = m_model->history().sheet();
    const std::optional<std::string> wanted = sheet ? std::optional(sheet->id()) : std::nullopt;
    // The same id is enough to stop only while the sheet is really on screen. If it has gone but
    // the model still wants it, it is presented again.
    if (wanted == m_shownSheet && (!wanted || sheetView()))
        return;
    // A hidden page returns before recording the id, so the later call from `showEvent` still sees
    // a difference. Dismissing is not held back, so a sheet can be withdrawn while the page is
    // hidden.
    if (!isVisible() && wanted)
        return;
    m_shownSheet = wanted;
    if (!sheet) {
        if (m_sheet)
            m_sheet->dismiss();
        return;
    }
    const Lang lang = m_model->lang();
    sheetOverlay()->present(new HistoryConfirmSheet(*sheet, m_model->history(), lang), lang);
}

} // namespace zorvi::app

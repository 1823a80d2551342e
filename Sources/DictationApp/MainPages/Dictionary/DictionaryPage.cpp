/*
 * Shows the dictionary and keeps its widgets in step with DictionaryPageModel. User actions call
 * the model, and the model's signals bring the changes back. A page change rebuilds the whole tree
 * through build() and replaced(), while toolbar and content changes refresh just their own part
 * through refreshToolbar() and showContent(). The sort menu floats above that tree as a child of
 * the page itself, so it is dropped, placed and raised by hand. Widget pointers that are null mean
 * the present layout has no such part, and the refresh methods check for this before they touch
 * anything.
 */
#include "MainPages/Dictionary/DictionaryPage.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/PageKit/SearchField.h"
#include "Kit/Status/EmptyState.h"
#include "Kit/Status/ImportPreviewView.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Dictionary/DictionaryListView.h"
#include "MainPages/Dictionary/LearnedList.h"
#include "MainPages/Dictionary/SortMenu.h"
#include "QtSupport/DropWidget.h"
#include "QtSupport/LocalText.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The view is made without a parent; showContent() gives it one when it adds it to the content
// column. The line wraps by words, so a long one grows downwards.
QWidget* noMatchesView(const QString& line)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 120, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SymbolView("magnifyingglass", 28, ColourRole::of(&Palette::textMuted)), 0, Qt::AlignHCenter);
    auto* text = new TextLabel(line,
        TextFace {.english = {14, FontWeight::regular, 21}, .arabic = {15.5, FontWeight::regular, 26}},
        ColourRole::of(&Palette::textMuted));
    text->setAlignment(Qt::AlignHCenter);
    text->setWrap(TextBlock::Wrap::words);
    column->addWidget(text);
    return view;
}

} // namespace

DictionaryPage::DictionaryPage(DictionaryPageModel& model, QWidget* parent)
    : RebuildingView(parent)
    , m_model(model)
{
    // The search text, filter and sort order are not part of FrameState, so a change in them alone
    // never replaces the tree, and with it the search field being typed in. Closing the banner
    // turns its flag from true to false and does rebuild.
    connect(&m_model, &DictionaryPageModel::pageChanged, this, [this] {
        if (!upToDate())
            rebuild();
    });
    connect(&m_model, &DictionaryPageModel::toolbarChanged, this, [this] { refreshToolbar(); });
    connect(&m_model, &DictionaryPageModel::contentChanged, this, [this] { showContent(); });
    connect(&m_model, &DictionaryPageModel::searchChanged, this, [this] {
        if (m_search)
            m_search->setText(m_model.search());
    });
    // The list paints its own hover mark, so a repaint is enough here. m_list is null whenever
    // something other than rows is shown.
    connect(&m_model, &DictionaryPageModel::hoverChanged, this, [this] {
        if (m_list)
            m_list->update();
    });
    // The first build is started here because a virtual call made from the base class's
    // constructor would not yet reach this class's build().
    rebuild();
}

// Defined here because turning the QPointer into a plain pointer needs the full SortMenu type,
// which the header only declares. The result is null once the menu has been destroyed.
SortMenu* DictionaryPage::sortMenu() const
{
    return m_sortMenu;
}

DictionaryPage::FrameState DictionaryPage::frameState() const
{
    // A null screen becomes an empty optional. An open one is copied by value, so a later change
    // in its contents makes the new state differ from m_built, not just its opening or closing.
    const SettingsStore::ImportScreen* screen = m_model.importScreen();
    return FrameState {
        .lang = m_model.lang(),
        .import = screen ? std::optional(*screen) : std::nullopt,
        .banner = m_model.bannerShown(),
        .empty = m_model.isEmpty(),
        .full = m_model.showsFullWarning(),
    };
}

QWidget* DictionaryPage::build()
{
    // One snapshot decides the layout and is stored as m_built, so upToDate() compares later
    // states with what was really built.
    const FrameState state = frameState();
    m_built = state;
    // The menu is a child of the page and would outlive the replaced tree. The pointers below led
    // into the old tree and are cleared, so that a layout without one of these parts leaves null
    // behind.
    dropWidget(m_sortMenu);
    m_frame = nullptr;
    m_toolbar = nullptr;
    m_search = nullptr;
    m_chipRow = nullptr;
    m_chips.clear();
    m_sortButton = nullptr;
    m_fullWarning = nullptr;
    m_contentSlot = nullptr;
    m_content = nullptr;
    m_list = nullptr;
    m_import = nullptr;

    const Lang lang = state.lang;
    // With a preview open the toolbar and content slot stay null, so refreshToolbar() and
    // showContent() return early and nothing is added beside the preview.
    if (const SettingsStore::ImportScreen* screen = m_model.importScreen()) {
        m_import = new ImportPreviewView(*screen, lang, localText(K::dictionary, lang),
            {.close = [this] { m_model.closeImport(); }, .confirm = [this] { m_model.confirmImport(); }});
        return m_import;
    }

    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    // An empty dictionary gets neither toolbar nor full warning, even if the model reports it as
    // full.
    if (!state.empty)
        buildToolbar();
    if (!state.empty && state.full) {
        m_fullWarning = new NoticeBar(localText(K::dictFull, lang), NoticeBar::Tone::warning);
        m_column->addWidget(m_fullWarning);
    }
    // The slot has a column of its own, so showContent() can swap what is inside it without
    // disturbing the toolbar or the warning above. The stretch of 1 hands it the height left over.
    m_contentSlot = new QWidget;
    m_contentColumn = new QVBoxLayout(m_contentSlot);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(0);
    m_column->addWidget(m_contentSlot, 1);

    QWidget* banner = nullptr;
    if (state.banner) {
        auto* card = new TeachingBanner({
            .title = localText(K::dictBannerTitle, lang),
            .message = localText(K::dictBannerBody, lang),
        });
        connect(card, &TeachingBanner::closeClicked, this, [this] { m_model.closeBanner(); });
        banner = card;
    }
    m_frame = new PageTemplate(
        {
            .title = localText(K::dictionary, lang),
            .actions = {
                PageAction::importFile(lang, [this] { m_model.chooseImport(); }),
                PageAction {
                    .title = localText(K::addWordButton, lang),
                    .systemImage = "plus",
                    .kind = PageAction::Kind::primary,
                    .action = [this] { m_model.addWord(); },
                },
            },
            .banner = banner,
        },
        body);
    return m_frame;
}

// build() leaves the chip row and the content slot empty. Both are filled here, so without these
// calls a rebuilt page would show neither chips nor rows.
void DictionaryPage::replaced()
{
    refreshToolbar();
    showContent();
}

void DictionaryPage::buildToolbar()
{
    const Lang lang = m_model.lang();
    m_toolbar = new QWidget;
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_search = new SearchField(
        localText(K::searchPlaceholder, lang), [this](std::string text) { m_model.setSearch(std::move(text)); });
    // At most 260 wide, narrower when the toolbar has less room.
    m_search->setMinimumWidth(120);
    m_search->setMaximumWidth(260);
    m_search->setText(m_model.search());
    row->addWidget(m_search, 1);
    // The chips sit in their own row so they can be replaced without losing their place between
    // the search field and the stretch. The sort button is appended later, after the stretch,
    // which pushes it to the trailing edge.
    m_chipRow = new QWidget;
    auto* chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    row->addWidget(m_chipRow);
    row->addStretch(0);
    row->addSpacing(8);
    m_column->addWidget(m_toolbar);
}

void DictionaryPage::refreshToolbar()
{
    // The application-wide filter is wanted only while the menu is open over a page with a
    // toolbar. m_watchingKeys remembers whether it is installed, so repeated refreshes neither add
    // nor remove it again. This runs before the early return below, so the filter also goes when
    // the toolbar does.
    const bool watch = m_model.sortMenuOpen() && m_toolbar != nullptr;
    if (watch != m_watchingKeys) {
        m_watchingKeys = watch;
        if (watch)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    dropWidget(m_sortMenu);
    if (m_toolbar == nullptr)
        return;
    const Lang lang = m_model.lang();
    auto* chips = static_cast<QHBoxLayout*>(m_chipRow->layout());
    // Chips are made anew each time because their fill, outline, weight and description all depend
    // on which filter is chosen.
    for (PlainButton*& chip : m_chips)
        dropWidget(chip);
    m_chips.clear();
    for (const DictionaryFilter filter : allDictionaryFilters) {
        const bool selected = filter == m_model.filter();
        auto* chip = new PlainButton(localText(DictionaryPageModel::filterTitle(filter), lang));
        chip->setFixedHeight(28);
        chip->setFill(ColourRole::of(selected ? &Palette::accentSoft : &Palette::window), 14);
        if (!selected)
            chip->setOutline(ColourRole::of(&Palette::control));
        chip->row()->setContentsMargins(11, 0, 11, 0);
        chip->add(new TextLabel(localText(DictionaryPageModel::filterTitle(filter), lang),
            TextFace::fixed(12.5, 14, selected ? FontWeight::semibold : FontWeight::medium),
            ColourRole::of(selected ? &Palette::accentInk : &Palette::textSecondary)));
        chip->setCheckable(false);
        // The chips are not checkable, so the description is what tells assistive tools which one
        // is chosen.
        chip->setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { m_model.chooseFilter(filter); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }

    auto* row = static_cast<QHBoxLayout*>(m_toolbar->layout());
    // The old button leaves the layout before it is dropped, and the new one is appended, so it
    // stays last in the row. When the model shows no sort control, the method ends with neither
    // button nor menu.
    if (m_sortButton)
        row->removeWidget(m_sortButton);
    dropWidget(m_sortButton);
    if (!m_model.showsSort())
        return;
    m_sortButton = new PlainButton(localText(K::sortLabel, lang));
    m_sortButton->setFixedHeight(28);
    m_sortButton->setOutline(ColourRole::of(&Palette::control));
    m_sortButton->setFill(ColourRole::of(&Palette::window), 7);
    m_sortButton->row()->setContentsMargins(10, 0, 10, 0);
    m_sortButton->row()->setSpacing(6);
    const TextFace small = TextFace::fixed(12.5, 14, FontWeight::regular);
    m_sortButton->add(new TextLabel(localText(K::sortLabel, lang), small, ColourRole::of(&Palette::textMuted)));
    m_sortButton->add(new TextLabel(localText(DictionaryPageModel::sortTitle(m_model.sort()), lang),
        TextFace::fixed(12.5, 14, FontWeight::semibold), ColourRole::of(&Palette::text)));
    m_sortButton->add(new SymbolView("chevron.down", 8.5, ColourRole::of(&Palette::textSecondary)));
    m_sortButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_sortButton, &QAbstractButton::clicked, this, [this] { m_model.toggleSortMenu(); });
    row->addWidget(m_sortButton);

    if (m_model.sortMenuOpen()) {
        // The page is the parent, not the toolbar, because Qt clips a child to its parent and the
        // menu has to reach down over the content.
        m_sortMenu = new SortMenu(
            m_model.sort(), lang, [this](DictionarySort sort) { m_model.chooseSort(sort); }, this);
        m_sortMenu->show();
        m_sortMenu->raise();
        placeSortMenu();
        // The button has only just joined the layout, so its position may not be final. The second
        // placing runs once control is back in the event loop, and not at all if the page is gone
        // by then.
        QTimer::singleShot(0, this, [this] { placeSortMenu(); });
    }
}

void DictionaryPage::placeSortMenu()
{
    if (!m_sortMenu || !m_sortButton)
        return;
    m_sortMenu->adjustSize();
    const QMargins room = m_sortMenu->shadowMargins();
    const QRect button(m_sortButton->mapTo(this, QPoint(0, 0)), m_sortButton->size());
    const bool rightToLeft = ThemeContext::of(this).direction() == Qt::RightToLeft;
    // The menu's top trailing corner at the button's, 34 lower.
    const int shapeLeft = rightToLeft ? button.left() : button.right() + 1 - SortMenu::menuWidth;
    m_sortMenu->move(shapeLeft - room.left(), button.top() + 34 - room.top());
    m_sortMenu->raise();
}

void DictionaryPage::showContent()
{
    if (m_contentSlot == nullptr)
        return;
    const DictionaryPageModel::Content content = m_model.content();
    // An existing list is kept and only told that its rows changed. Every other kind of content is
    // thrown away and made again, even when the kind stays the same.
    if (content == DictionaryPageModel::Content::rows && m_list) {
        m_list->rowsChanged();
        return;
    }
    dropWidget(m_content);
    // m_list points at the same widget as m_content when rows are shown, so it must be cleared
    // with it or the hover handler would use a dropped list.
    m_list = nullptr;
    const Lang lang = m_model.lang();
    switch (content) {
    case DictionaryPageModel::Content::empty: {
        m_content = new EmptyState(
            {
                .title = localText(K::dictEmptyTitle, lang),
                .message = localText(K::dictEmptyBody, lang),
                .button = localText(K::addWord, lang),
                .icon = "plus",
                .example = EmptyExample::correction(QStringLiteral("زيلامو")),
            },
            [this] { m_model.addWord(); });
        // Room for the illustration to sit a little above the middle of the page.
        m_content->setMinimumHeight(440);
        break;
    }
    case DictionaryPageModel::Content::learned:
        m_content = new LearnedList(m_model);
        break;
    case DictionaryPageModel::Content::noMatches:
        m_content = noMatchesView(qtText(m_model.noMatchesLine()));
        break;
    case DictionaryPageModel::Content::rows:
        m_list = new DictionaryListView(m_model);
        m_content = m_list;
        break;
    }
    // Aligned to the top, the content keeps its own height and the spare room stays below it.
    m_contentColumn->addWidget(m_content, 0, Qt::AlignTop);
    if (m_sortMenu)
        m_sortMenu->raise();
}

void DictionaryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSortMenu();
}

bool DictionaryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // A filter on the application sees events for objects that are not widgets, and for other
        // windows too. Only a widget in this page's window counts, and returning true keeps the
        // same Escape from also reaching the focused widget.
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() == window() && m_model.sortMenuOpen()) {
            m_model.closeSortMenu();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DictionaryPage::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Either event can come with a move of the button, and the menu is in no layout that would
    // make it follow.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        placeSortMenu();
    return handled;
}

} // namespace zorvi::app

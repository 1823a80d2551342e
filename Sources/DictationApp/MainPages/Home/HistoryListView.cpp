/*
 * Shows a long history by making widgets only for the rows near the visible part of the enclosing
 * scroll area, while section titles are painted directly. layOut gives each row a cached or
 * estimated height and stack turns the heights into positions. materialise then measures the rows
 * in the visible band, holds the scroll position steady and makes, places or drops row widgets.
 * Scrolling, moving, resizing, showing and a new list all lead to materialise. The placed rows
 * point into m_sections, so they must be rebuilt whenever that changes.
 */
#include "MainPages/Home/HistoryListView.h"

#include "HomeHistory/HomeHistoryModel.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Home/HistoryRowView.h"
#include "MainPages/Home/RowIconButton.h"
#include "MainPages/Home/RowMenuPanel.h"
#include "Models/HomePageModel.h"
#include "QtSupport/LocalText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double titleInsetX = 10;
constexpr double titleInsetY = 4;
// Widths kept measured per row before the cache starts afresh.
constexpr std::size_t measuredLimit = 20'000;

// Used both to measure a title in layOut and to draw it in paintEvent, so that the reserved height
// and the drawn text agree.
TextBlock sectionTitleBlock(const QString& text, Lang lang)
{
    return TextBlock(text, Typography::readexPro(lang == Lang::ar ? 14 : 12.5, FontWeight::semibold),
        {.alignment = Qt::AlignLeading,
            .direction = lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight,
            .overflow = TextBlock::Overflow::elideEnd});
}

} // namespace

HistoryListView::HistoryListView(HomePageModel& page, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and the list's height
    // depends on its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

Lang HistoryListView::lang() const
{
    return m_page.lang();
}

void HistoryListView::setList(const HistoryList& list)
{
    m_sections = list.sections;
    // The anchor is an index into the old rows and the placed rows point into the old sections, so
    // neither may outlive the change of list.
    m_anchor.reset();
    m_rows.clear();
    m_titles.clear();
    // No real width is -1, so the next layOut runs even if the width has not changed.
    m_laidOutWidth = -1;
    // A row whose record changed is made again; the others keep their widgets.
    std::map<std::string, const HistoryRow*> rows;
    for (const HistorySection& section : m_sections)
        for (const HistoryRow& row : section.rows)
            rows.emplace(row.id, &row);
    for (auto view = m_views.begin(); view != m_views.end();) {
        const auto kept = rows.find(view->first);
        if (kept != rows.end() && *kept->second == view->second->row()) {
            ++view;
            continue;
        }
        view->second->hide();
        // Deleted later, so that a row whose own event led here is not destroyed while it still
        // runs.
        view->second->deleteLater();
        view = m_views.erase(view);
    }
    updateGeometry();
    // A list without a width yet makes no rows; its resize or show event does that later.
    if (width() > 0) {
        layOut(width());
        materialise();
    }
    update();
}

void HistoryListView::refreshRows()
{
    for (auto& [id, view] : m_views)
        view->refreshState();
    showMenuPanel();
}

// Brings the menu panel in line with the model's menu row. The panel goes away when no row is
// named, when that row has no widget, or when the view reports its own menu open. It is built
// again only for a different row, but placed anew on each call, since the row may have moved.
void HistoryListView::showMenuPanel()
{
    const std::optional<std::string>& menuRow = m_page.history().menuRow();
    HistoryRowView* view = menuRow ? rowView(*menuRow) : nullptr;
    if (!view || view->menuOpen()) {
        delete m_menuPanel;
        m_menuPanel = nullptr;
        m_menuPanelRow.clear();
        return;
    }
    if (!m_menuPanel || m_menuPanelRow != *menuRow) {
        delete m_menuPanel;
        const bool playing = m_page.history().playback().playing == *menuRow;
        std::vector<RowMenuPanel::Item> items;
        for (const HistoryRowView::MenuEntry& entry : HistoryRowView::menuEntries(view->row(), playing))
            items.push_back({entry.title ? localText(*entry.title, lang()) : QString(), entry.destructive});
        m_menuPanel = new RowMenuPanel(std::move(items), this);
        m_menuPanelRow = *menuRow;
    }
    // Under the row's menu button, its trailing edge on the button's.
    const QRect button(view->moreButton()->mapTo(this, QPoint(0, 0)), view->moreButton()->size());
    const QSize size = m_menuPanel->sizeHint();
    constexpr int reach = 12;
    // The panel's visible edge lies 12 inside its widget, so the widget is pushed out by that
    // much. QRect::right() is the last pixel inside, hence the + 1: a button at 600, 24 wide, ends
    // at 624, and a panel 224 wide starts at 624 + 12 - 224 = 412.
    const int x = lang() == Lang::ar ? button.left() - reach : button.right() + 1 + reach - size.width();
    m_menuPanel->setGeometry(x, button.bottom() + 4 - reach, size.width(), size.height());
    m_menuPanel->show();
    m_menuPanel->raise();
}

void HistoryListView::refreshIcons()
{
    for (auto& [id, view] : m_views)
        view->refreshIcon();
}

// Finds a height measured earlier, and gives null if anything recorded with it has changed since.
// The pointer leads into the cache, which measure may clear, so use it at once and do not keep it.
const HistoryListView::Measured* HistoryListView::measured(const HistoryRow& row, int width) const
{
    // The line feed keeps id and width apart: without it, row "a1" at 20 and row "a" at 120 would
    // share a key.
    const auto found = m_measured.find(row.id + '\n' + std::to_string(width));
    if (found == m_measured.end())
        return nullptr;
    const Measured& known = found->second;
    if (known.lang == lang() && known.text == row.text && known.showsOriginal == row.showsOriginal
        && known.status == row.entry.status && known.hoverCount == HistoryRowView::hoverActions(row).size())
        return &known;
    return nullptr;
}

int HistoryListView::measure(const HistoryRow& row, int width) const
{
    if (const Measured* known = measured(row, width))
        return known->height;
    // Each width a row was measured at has its own entry, so resizing the window adds up. Clearing
    // costs only new measuring, as the placed rows hold their own heights.
    if (m_measured.size() > measuredLimit)
        m_measured.clear();
    const Lang language = lang();
    const int height = HistoryRowView::heightFor(row, width, language);
    m_measured[row.id + '\n' + std::to_string(width)] = Measured {.width = width,
        .lang = language,
        .text = row.text,
        .showsOriginal = row.showsOriginal,
        .status = row.entry.status,
        .hoverCount = HistoryRowView::hoverActions(row).size(),
        .height = height};
    return height;
}

// Prepares the rows and titles for a width, and does nothing if they already stand for this width
// and language. It measures no new row: an uncached one gets an estimate and stays marked as
// unmeasured until measureRowsIn reaches it.
void HistoryListView::layOut(int width) const
{
    const Lang language = lang();
    if (width == m_laidOutWidth && language == m_laidOutLang && !(m_rows.empty() && !m_sections.empty()))
        return;
    m_laidOutWidth = width;
    m_laidOutLang = language;
    m_rows.clear();
    m_titles.clear();
    for (std::size_t index = 0; index < m_sections.size(); ++index) {
        const HistorySection& section = m_sections[index];
        const QString title = qtText(section.title);
        m_titles.push_back({title, 0, sectionTitleBlock(title, language).naturalSize().height() + 2 * titleInsetY});
        for (const HistoryRow& row : section.rows) {
            // A row measured at this width before keeps its height; the others are guessed until they show.
            const Measured* known = measured(row, width);
            m_rows.push_back({&row, static_cast<int>(index), 0,
                static_cast<double>(known ? known->height : HistoryRowView::estimatedHeightFor(row, width, language)),
                known != nullptr});
        }
    }
    stack();
}

// Works out the tops from the heights alone, in one pass, as the rows are stored section by
// section. If rowGap were 2, a title 26 high with rows of 60 and 80 would give row tops of 28 and
// 90 and a total of 170. Run it after any change of height: the binary searches need the tops in
// order.
void HistoryListView::stack() const
{
    double y = 0;
    auto row = m_rows.begin();
    for (std::size_t index = 0; index < m_titles.size(); ++index) {
        if (index > 0)
            y += sectionGap;
        m_titles[index].top = y;
        y += m_titles[index].height;
        for (; row != m_rows.end() && row->section == static_cast<int>(index); ++row) {
            y += rowGap;
            row->top = y;
            y += row->height;
        }
    }
    m_height = y;
}

// Replaces the estimates of the rows in the band by real heights. Returns true only if a height
// differed and the rows were stacked again, which tells materialise that the list's size has
// changed.
bool HistoryListView::measureRowsIn(const QRect& band)
{
    bool changed = false;
    // A row measured shorter than its guess lets the next ones into the band: go on until none is guessed.
    for (bool guessed = true; guessed;) {
        guessed = false;
        const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), static_cast<double>(band.top()),
            [](const Placed& placed, double top) { return placed.top + placed.height < top; });
        bool moved = false;
        // The tops are not restacked inside the loop, so shift carries the difference so far. If a
        // row guessed at 100 measures 60, a later row with its top at 200 is tested at 160, where
        // it will end up.
        double shift = 0;
        for (auto placed = first; placed != m_rows.end() && placed->top + shift <= band.bottom(); ++placed) {
            if (placed->measured)
                continue;
            const double height = measure(*placed->row, m_laidOutWidth);
            // Set even if the guess was right. Each further round has used up at least one guessed
            // row, so the outer loop ends.
            placed->measured = true;
            guessed = true;
            if (height != placed->height) {
                shift += height - placed->height;
                placed->height = height;
                moved = true;
            }
        }
        if (moved) {
            stack();
            changed = true;
        }
    }
    return changed;
}

int HistoryListView::heightForWidth(int width) const
{
    // Asking about another width replaces the shared layout. That is why paintEvent, rowRect and
    // materialise call layOut with the real width before they read any position.
    layOut(width);
    return static_cast<int>(std::ceil(m_height));
}

QSize HistoryListView::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 640;
    return {width, heightForWidth(width)};
}

// The views in list order from top to bottom, leaving out rows without a widget.
std::vector<HistoryRowView*> HistoryListView::rowViews() const
{
    std::vector<HistoryRowView*> views;
    for (const Placed& placed : m_rows) {
        const auto found = m_views.find(placed.row->id);
        if (found != m_views.end())
            views.push_back(found->second);
    }
    return views;
}

HistoryRowView* HistoryListView::rowView(const std::string& rowId) const
{
    const auto found = m_views.find(rowId);
    return found == m_views.end() ? nullptr : found->second;
}

std::optional<QRect> HistoryListView::rowRect(const std::string& rowId) const
{
    layOut(width());
    for (const Placed& placed : m_rows)
        if (placed.row->id == rowId)
            return QRect(0, static_cast<int>(placed.top), width(), static_cast<int>(placed.height));
    return std::nullopt;
}

// Scrolls a row into view and returns its widget, or null if the list has no such row. A row
// already wholly visible is not scrolled.
HistoryRowView* HistoryListView::reveal(const std::string& rowId)
{
    std::optional<QRect> box = rowRect(rowId);
    if (!box)
        return nullptr;
    // The row's place is a guess until the rows around it are measured: a second look finds it where it ends up.
    for (int look = 0; look < 2 && m_scrollArea; ++look) {
        const QPoint top = mapTo(m_scrollArea->viewport(), box->topLeft());
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        const int viewport = m_scrollArea->viewport()->height();
        // Centres the row: one 100 high at 900 in a viewport of 600 scrolls by 900 - 250 = 650 and
        // ends at 250. A row taller than the viewport is put with its top at the viewport's top.
        if (top.y() < 0 || top.y() + box->height() > viewport)
            bar->setValue(bar->value() + top.y() - std::max(0, (viewport - box->height()) / 2));
        materialise();
        box = rowRect(rowId);
    }
    materialise();
    if (!rowView(rowId)) {
        // Outside any scroll area the row is made where it lies.
        for (const Placed& placed : m_rows) {
            if (placed.row->id != rowId)
                continue;
            auto* view = new HistoryRowView(*placed.row, m_page, this);
            view->setGeometry(*box);
            view->show();
            m_views.emplace(rowId, view);
        }
    }
    return rowView(rowId);
}

// The part of the list whose rows should have widgets, in the list's own coordinates. A viewport
// 600 high that starts at 1000 gives 400 to 2200, cut to the list's bounds. Without a scroll area
// it is the whole list.
QRect HistoryListView::visibleBand() const
{
    if (!m_scrollArea)
        return rect();
    const QWidget* viewport = m_scrollArea->viewport();
    const QPoint topLeft = mapFrom(viewport, QPoint(0, 0));
    const QRect visible(topLeft, viewport->size());
    // A screen above and below is made ahead, so that scrolling finds its rows ready.
    return visible.adjusted(0, -visible.height(), 0, visible.height()).intersected(rect());
}

// A row's top in viewport coordinates. It needs a scroll area and a valid index, which the callers
// check first.
int HistoryListView::onScreen(std::size_t row) const
{
    return mapTo(m_scrollArea->viewport(), QPoint(0, static_cast<int>(std::lround(m_rows[row].top)))).y();
}

// Scrolls so that the anchor row lies where it was noted: if it moved from 20 to 60 with the bar
// at 500, the bar goes to 540. The bar limits the value to its range, so false means that the page
// has not yet taken the list's new height and the anchor is still needed. With nothing to hold the
// result is true.
bool HistoryListView::keepAnchor()
{
    if (!m_anchor || !m_scrollArea || m_anchor->row >= m_rows.size())
        return true;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    const int wanted = bar->value() + onScreen(m_anchor->row) - m_anchor->onScreen;
    bar->setValue(wanted);
    return bar->value() == wanted;
}

void HistoryListView::materialise(bool settle)
{
    // Scrolling and layout events raised below lead back here through the scroll bar, moveEvent
    // and resizeEvent. The flag stops those inner calls, which would change m_rows and m_views in
    // the middle of this run.
    if (width() <= 0 || m_materialising)
        return;
    // A list made before its page was put in the window first gets its size
    // before its show event: without the scroll area every row would count as
    // on screen and be made.
    watchScrollArea();
    m_materialising = true;
    layOut(width());
    // The first row on screen and where it lies: measuring the rows above it must not move it.
    m_anchor.reset();
    if (m_scrollArea) {
        const double visibleTop = mapFrom(m_scrollArea->viewport(), QPoint(0, 0)).y();
        const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), visibleTop,
            [](const Placed& placed, double top) { return placed.top + placed.height < top; });
        // No anchor is needed while the list's own top is on screen or below it, as no row then
        // lies above the visible part.
        if (first != m_rows.end() && visibleTop > 0) {
            const auto row = static_cast<std::size_t>(first - m_rows.begin());
            m_anchor = Anchor {row, onScreen(row)};
        }
    }
    bool pending = false;
    // New heights move the visible band, which can bring in more guessed rows, so the band is
    // worked out again on each pass. It ends as soon as no height changes, and after three passes
    // at the latest.
    for (int pass = 0; pass < 3 && measureRowsIn(visibleBand()); ++pass) {
        updateGeometry();
        update();
        // Until the page takes the list's new height, its layout hands the
        // room the list gave up (or takes what it needs) from the parts above
        // the list, and the rows on screen would jump.
        if (settle)
            for (int hop = 0; hop < 3; ++hop)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        pending = !keepAnchor();
    }
    // A page whose height arrives later lets the anchor back then (rangeChanged).
    if (!pending)
        m_anchor.reset();
    const QRect band = visibleBand();
    // Views still wanted move from m_views to kept. What is left in m_views after the loop has
    // gone out of the band and is dropped, unless it has the focus.
    std::map<std::string, HistoryRowView*> kept;
    // Rows are ordered by their top: find the first that reaches into the band.
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), static_cast<double>(band.top()),
        [](const Placed& placed, double top) { return placed.top + placed.height < top; });
    for (auto placed = first; placed != m_rows.end() && placed->top <= band.bottom(); ++placed) {
        const std::string& id = placed->row->id;
        HistoryRowView* view = nullptr;
        if (const auto found = m_views.find(id); found != m_views.end()) {
            view = found->second;
            m_views.erase(found);
        } else {
            view = new HistoryRowView(*placed->row, m_page, this);
        }
        const QRect box(0, static_cast<int>(placed->top), width(), static_cast<int>(placed->height));
        if (view->geometry() != box)
            view->setGeometry(box);
        if (view->isHidden())
            view->show();
        kept.emplace(id, view);
    }
    for (auto& [id, view] : m_views) {
        // The row with the keyboard focus stays, so that Tab and Return keep working.
        if (view->hasFocus() || view->isAncestorOf(QApplication::focusWidget())) {
            kept.emplace(id, view);
            continue;
        }
        view->hide();
        view->deleteLater();
    }
    m_views = std::move(kept);
    // Comes after m_views is replaced, since the panel looks up its row there and must close if
    // that row lost its widget.
    showMenuPanel();
    m_materialising = false;
}

// Finds the nearest scroll area above the list and connects to it once. While there is none,
// nothing is stored, so each later call looks again.
void HistoryListView::watchScrollArea()
{
    if (m_scrollArea)
        return;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor)) {
            m_scrollArea = area;
            // Scrolling settles the page's layout at once, so that newly measured rows do not make
            // the visible ones jump.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { materialise(true); });
            connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
                // A wider range may now allow the position that keepAnchor could not reach before.
                // During materialise this is skipped, as it restores the anchor itself.
                if (m_anchor && !m_materialising && keepAnchor())
                    m_anchor.reset();
            });
            area->viewport()->installEventFilter(this);
            return;
        }
    }
}

bool HistoryListView::eventFilter(QObject* watched, QEvent* event)
{
    // Put off to the next turn of the event loop, so that the resize is handled before the band is
    // read. The event itself is passed on, not consumed.
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { materialise(); });
    return QWidget::eventFilter(watched, event);
}

void HistoryListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchScrollArea();
    materialise();
}

void HistoryListView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A move can change which part of the list is visible even if its size stays the same.
    materialise();
}

void HistoryListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    materialise();
}

// Paints only the section titles that touch the exposed area; the rows are child widgets and paint
// themselves. The insets taken off here are the ones layOut added to the title's height.
void HistoryListView::paintEvent(QPaintEvent* event)
{
    const ThemeContext context = ThemeContext::of(this);
    const Lang language = lang();
    layOut(width());
    QPainter painter(this);
    const QRect exposed = event->rect();
    for (const Title& title : m_titles) {
        if (title.top > exposed.bottom() || title.top + title.height < exposed.top())
            continue;
        sectionTitleBlock(title.text, language)
            .draw(painter,
                QRectF(titleInsetX, title.top + titleInsetY, width() - 2 * titleInsetX, title.height - 2 * titleInsetY),
                context.palette().textMuted);
    }
}

} // namespace zorvi::app

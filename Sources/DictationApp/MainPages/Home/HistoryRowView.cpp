/*
 * Draws one history row and turns clicks, keys and menu choices on it into calls on the history
 * model. A single placement function computes the box of every part for a width and a language;
 * the row's height, the positions of its child widgets and the painting all come from those boxes,
 * so they have to change together. Boxes are computed left to right and mirrored for Arabic only
 * where they are used. Hover and playback are read from the model, so after a change there
 * refreshState must run to update the buttons and repaint.
 */
#include "MainPages/Home/HistoryRowView.h"

#include "HomeHistory/HomeHistoryModel.h"
#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Home/AppTile.h"
#include "MainPages/Home/HomeControls.h"
#include "MainPages/Home/RowIconButton.h"
#include "Models/HomePageModel.h"
#include "QtSupport/LocalText.h"
#include "Shortcuts/ShortcutSet.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// The horizontal gap between the time, the tile, the text column and the buttons; not the same as
// HistoryListView::rowGap, which is 2.
constexpr double rowGap = 12;
constexpr double rowTimeWidth = 40;
// The vertical gap inside the text column, put before each item except the first.
constexpr double rowColumnGap = 6;
constexpr double rowTagHeight = 20;

double paragraphSize(const HistoryParagraph& paragraph, Lang lang)
{
    // The two additions are independent: a right-to-left paragraph is 15.5 in an English interface
    // and 16.5 in an Arabic one, a left-to-right paragraph 14 and 15.
    return (lang == Lang::ar ? 15.0 : 14.0) + (paragraph.direction == TextDirection::rightToLeft ? 1.5 : 0.0);
}

// A paragraph in its own direction, on the interface's side of the column:
// beside the row's time and icon, not across the row from them.
TextBlock paragraphBlock(const HistoryParagraph& paragraph, Lang lang)
{
    const double size = paragraphSize(paragraph, lang);
    const bool rtl = paragraph.direction == TextDirection::rightToLeft;
    // AlignAbsolute stops Qt from swapping left and right for a right-to-left paragraph, so the
    // side depends on the interface language alone.
    return TextBlock(qtText(paragraph.text), Typography::readexPro(size, FontWeight::regular),
        {.alignment = Qt::AlignAbsolute | (lang == Lang::ar ? Qt::AlignRight : Qt::AlignLeft),
            .direction = rtl ? Qt::RightToLeft : Qt::LeftToRight,
            .wrap = TextBlock::Wrap::words,
            .lineSpacing = 0.4 * size});
}

// A guess at a paragraph's height in `width` from its font's metrics and its
// length alone, with no layout: the list lays out only the rows it shows.
double estimatedParagraphHeight(const HistoryParagraph& paragraph, Lang lang, double width)
{
    const double size = paragraphSize(paragraph, lang);
    const QFontMetricsF metrics(Typography::readexPro(size, FontWeight::regular));
    int lines = 0;
    const QString text = qtText(paragraph.text);
    // Each line of the source text takes at least one line, even an empty one. With an average
    // character 7 wide and a width of 350, 120 characters advance 840, which is 2.4 widths and so
    // counts as 3 lines.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const double advance = metrics.averageCharWidth() * static_cast<double>(line.size());
        lines += std::max(1, static_cast<int>(std::ceil(advance / std::max(1.0, width))));
    }
    // Spacing falls between lines only, and its 0.4 must match paragraphBlock or the guess drifts
    // from the real height. Three lines of 18 at size 14 give 54 + 2 * 5.6 = 65.2, rounded up to
    // 66.
    return std::ceil(lines * metrics.height() + (lines - 1) * 0.4 * size);
}

// Draws the status line and also measures the room for the links, which are widgets of their own;
// hence the same 12.5 and 14 as in rowLinkFace.
TextBlock smallBlock(const QString& text, Lang lang, FontWeight weight)
{
    return TextBlock(text, Typography::readexPro(lang == Lang::ar ? 14 : 12.5, weight),
        {.direction = lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight});
}

// A time reads left to right in Arabic too, and digits of equal width keep the times of different
// rows aligned.
TextBlock timeBlock(const std::string& time, Lang lang)
{
    return TextBlock(qtText(time), Typography::readexPro(lang == Lang::ar ? 13.5 : 12.5, FontWeight::regular),
        {.direction = Qt::LeftToRight, .tabularDigits = true});
}

// Used both to measure the tag's box and to draw its text, so the two cannot disagree.
TextBlock tagBlock(Lang lang)
{
    return TextBlock(localText(K::originalTag, lang),
        Typography::readexPro(lang == Lang::ar ? 12 : 11, FontWeight::regular),
        {.direction = lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight});
}

bool rowFailed(const HistoryRow& row)
{
    return row.entry.status == HistoryStatus::failed;
}

// The status line's action and whether the row lists it.
std::optional<RowAction> statusAction(const HistoryRow& row)
{
    // Whatever has not failed counts as recoverable here, so callers first rule out rows whose
    // status is done.
    const RowAction action = rowFailed(row) ? RowAction::retry : RowAction::recover;
    return row.actions.contains(action) ? std::optional(action) : std::nullopt;
}

// Only retry and recover come out of statusAction, so everything that is not a retry can take the
// recover title.
K statusLinkTitle(RowAction action)
{
    return action == RowAction::retry ? K::retryAction : K::recoverAction;
}

const TextFace rowLinkFace = TextFace::fixed(12.5, 14, FontWeight::semibold);

} // namespace

// The tile is built from m_row because the row parameter has been moved from by then. Members are
// initialised in the order of their declaration, so m_row has to be declared before m_tile.
HistoryRowView::HistoryRowView(HistoryRow row, HomePageModel& page, QWidget* parent)
    : QWidget(parent)
    , m_row(std::move(row))
    , m_page(page)
    , m_tile(new AppTile(
          m_row.entry.appName, m_row.entry.appName ? page.appIcon(*m_row.entry.appName) : std::nullopt, this))
    , m_more(new RowIconButton(
          "ellipsis", localText(K::moreActions, page.lang()), ColourRole::of(&Palette::textMuted), false, this))
{
    const Lang language = page.lang();
    // Strong focus accepts both Tab and a click; without it the row could not be copied from the
    // keyboard or highlighted by focus.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setObjectName(QString::fromStdString(m_row.id));
    setAccessibleName(qtText(m_row.time) + u' ' + qtText(m_row.text));
    m_more->setSymbolSize(13);
    connect(m_more, &QAbstractButton::clicked, this, [this] { openMenu(); });

    // Buttons are appended in the order hoverActions gives, and place() relies on that order to
    // lay them out.
    for (const RowAction action : hoverActions(m_row)) {
        RowIconButton* button = nullptr;
        switch (action) {
        case RowAction::copy:
            button = new RowIconButton("doc.on.doc", localText(K::copyAction, language), std::nullopt, false, this);
            break;
        case RowAction::play:
            button = new RowIconButton(
                "play.fill", localText(K::playAction, language), ColourRole::of(&Palette::accent), true, this);
            break;
        // Only flag is left for this branch, since hoverActions yields nothing beyond copy, play
        // and flag. Another action added there needs its own case, or it would get the flag's
        // look.
        default:
            button = new RowIconButton("flag", localText(K::flagAction, language), std::nullopt, false, this);
            break;
        }
        connect(button, &QAbstractButton::clicked, this, [this, action] { perform(action); });
        m_hoverButtons.append(button);
    }

    // The original text wins over the status, as it does in placeHistoryRow; the link made here
    // must be the one that function reserves a box for. A row that is done, or whose status action
    // is not listed, has no link.
    if (m_row.showsOriginal) {
        m_lineLink = HomeControls::link(localText(K::redoAIEdit, language), rowLinkFace,
            ColourRole::of(&Palette::accentInk), [this] { perform(RowAction::redoAIEdit); });
    } else if (m_row.entry.status != HistoryStatus::done) {
        if (const auto action = statusAction(m_row))
            m_lineLink = HomeControls::link(localText(statusLinkTitle(*action), language), rowLinkFace,
                ColourRole::of(&Palette::accentInk), [this, action] { perform(*action); });
    }
    // The link was made without a parent. It belongs to the row from here on and sits in no
    // layout, so place() has to position it.
    if (m_lineLink)
        m_lineLink->setParent(this);
    // Hides the hover buttons before the first show, unless the row is already highlighted or
    // playing.
    refreshState();
}

Lang HistoryRowView::lang() const
{
    return m_page.lang();
}

// The fixed order of the list decides the order of the buttons, and the size of the result decides
// how much width placeHistoryRow reserves for them.
std::vector<RowAction> HistoryRowView::hoverActions(const HistoryRow& row)
{
    std::vector<RowAction> actions;
    for (const RowAction action : {RowAction::copy, RowAction::play, RowAction::flag})
        if (row.actions.contains(action))
            actions.push_back(action);
    return actions;
}

// An entry with neither title nor action stands for a separator. Both separators are added
// whatever the row offers; by default QMenu hides one that ends up first in the menu. Deleting is
// listed without asking the row's actions.
std::vector<HistoryRowView::MenuEntry> HistoryRowView::menuEntries(const HistoryRow& row, bool playing)
{
    std::vector<MenuEntry> entries;
    const auto add = [&](RowAction action, K title) {
        if (row.actions.contains(action))
            entries.push_back({.title = title, .action = action});
    };
    add(RowAction::undoAIEdit, K::undoAIEdit);
    add(RowAction::redoAIEdit, K::redoAIEdit);
    add(RowAction::retry, K::retryTranscript);
    add(RowAction::recover, K::recoverAction);
    entries.push_back({});
    add(RowAction::copy, K::copyAction);
    add(RowAction::play, playing ? K::pauseAction : K::playAction);
    add(RowAction::flag, K::flagAction);
    add(RowAction::extractAudio, K::extractAudio);
    entries.push_back({});
    entries.push_back({.title = K::deleteTranscript, .action = RowAction::deleteEntry, .destructive = true});
    return entries;
}

namespace {

// Where everything of a row lies; with `estimate`, its paragraphs' heights
// are guessed from their length instead of laid out.
HistoryRowView::Geometry placeHistoryRow(const HistoryRow& row, double width, Lang lang, bool estimate)
{
    using Geometry = HistoryRowView::Geometry;
    constexpr double margin = HistoryRowView::margin;
    Geometry box;
    // The count is unsigned, so one less than zero would wrap to a huge number; a row without
    // buttons is therefore handled apart. Three buttons take three sides and two gaps of 2.
    const std::size_t hoverCount = HistoryRowView::hoverActions(row).size();
    // The hover buttons' room is kept whether or not they show, so that a row
    // keeps its height while the pointer moves over the list.
    const double hoverWidth = hoverCount == 0
        ? 0
        : static_cast<double>(hoverCount) * RowIconButton::side + static_cast<double>(hoverCount - 1) * 2;
    // From here on x is the left edge of the next box, in left-to-right terms even for Arabic.
    double x = margin;
    box.time = QRectF(x, margin + 2, rowTimeWidth, timeBlock(row.time, lang).naturalSize().height());
    x += rowTimeWidth + rowGap;
    box.tile = QRectF(x, margin, AppTile::side, AppTile::side);
    x += AppTile::side + rowGap;
    const double right = width - margin;
    box.more = QRectF(right - RowIconButton::side, margin, RowIconButton::side, RowIconButton::side);
    // The trailing side is filled from the edge inwards: the menu button, then the hover buttons
    // if there are some. The text column gets what remains between them and the tile.
    double columnRight = box.more.left() - rowGap;
    if (hoverCount > 0) {
        box.hover = QRectF(columnRight - hoverWidth, margin, hoverWidth, RowIconButton::side);
        columnRight = box.hover.left() - rowGap;
    }
    // The lower bound of 40 keeps a very narrow row from laying out text in a zero or negative
    // width.
    const double columnWidth = std::max(40.0, columnRight - x);

    double y = margin;
    bool first = true;
    // Returns the top of an item and moves y to its bottom. From a margin of m, heights of 20 and
    // 30 give tops of m and m + 26 and leave y at m + 56, with no gap after the last.
    const auto next = [&](double height) {
        if (!first)
            y += rowColumnGap;
        first = false;
        const double top = y;
        y += height;
        return top;
    };
    for (const HistoryParagraph& paragraph : row.paragraphs) {
        const double height = estimate ? estimatedParagraphHeight(paragraph, lang, columnWidth)
                                       : paragraphBlock(paragraph, lang).sizeForWidth(columnWidth).height();
        box.paragraphs.emplace_back(x, next(height), columnWidth, height);
    }
    if (row.showsOriginal) {
        const double top = next(rowTagHeight);
        // The 14 is the 7 of padding on each side that paintEvent leaves around the tag's text.
        const double tagWidth = tagBlock(lang).naturalSize().width() + 14;
        box.originalTag = QRectF(x, top, tagWidth, rowTagHeight);
        const QSizeF link = smallBlock(localText(K::redoAIEdit, lang), lang, FontWeight::semibold).naturalSize();
        box.originalLink
            = QRectF(x + tagWidth + 10, top + (rowTagHeight - link.height()) / 2, link.width(), link.height());
    } else if (row.entry.status != HistoryStatus::done) {
        const QSizeF text = smallBlock(
            localText(rowFailed(row) ? K::failedStatus : K::cancelledStatus, lang), lang, FontWeight::regular)
                                .naturalSize();
        const double top = next(text.height());
        const double symbol = 11.5;
        box.statusSymbol = QRectF(x, top + (text.height() - symbol) / 2, symbol, symbol);
        // Walks along the status line with 6 between its parts: symbol, text, dot, link. The last
        // two get boxes only when the row lists the action, which is how painting and placing know
        // to leave them out.
        double along = x + symbol + 6;
        box.statusText = QRectF(along, top, text.width(), text.height());
        along += text.width() + 6;
        if (const auto action = statusAction(row)) {
            const QSizeF dot = smallBlock(QStringLiteral("·"), lang, FontWeight::regular).naturalSize();
            box.statusDot = QRectF(along, top, dot.width(), dot.height());
            along += dot.width() + 6;
            const QSizeF link
                = smallBlock(localText(statusLinkTitle(*action), lang), lang, FontWeight::semibold).naturalSize();
            box.statusLink = QRectF(along, top, link.width(), link.height());
        }
    }
    box.column = QRectF(x, margin, columnWidth, y - margin);
    // The tallest part decides: the time with its offset of 2, the tile, the text column or the
    // menu button. A column of 56.4, if it is the tallest, makes the row 56.4 plus two margins,
    // rounded up to a whole number.
    const double content = std::max({box.time.bottom() - margin, static_cast<double>(AppTile::side), y - margin,
        static_cast<double>(RowIconButton::side)});
    box.height = std::ceil(content + 2 * margin);
    return box;
}

} // namespace

HistoryRowView::Geometry HistoryRowView::rowGeometry(const HistoryRow& row, double width, Lang lang)
{
    return placeHistoryRow(row, width, lang, false);
}

// The height is already rounded up, so the cast loses nothing. The paragraphs are laid out anew on
// each call, which is the cost the estimate avoids.
int HistoryRowView::heightFor(const HistoryRow& row, int width, Lang lang)
{
    return static_cast<int>(rowGeometry(row, width, lang).height);
}

// Only the paragraphs are guessed; the time, the tag and the status line are still measured, so
// the result can differ from heightFor only through the paragraphs' heights.
int HistoryRowView::estimatedHeightFor(const HistoryRow& row, int width, Lang lang)
{
    return static_cast<int>(placeHistoryRow(row, width, lang, true).height);
}

// Bypasses the boxes kept for painting, since a layout may ask about a width the row does not
// have.
int HistoryRowView::heightForWidth(int width) const
{
    return heightFor(m_row, width, lang());
}

QSize HistoryRowView::sizeHint() const
{
    // Before the row has a width, 600 stands in, because wrapped text has no height without one.
    const int width = this->width() > 0 ? this->width() : 600;
    return {width, heightForWidth(width)};
}

bool HistoryRowView::highlighted() const
{
    // The model holds a single hovered id, so at most one row is hovered, though focus can
    // highlight another at the same time.
    return m_page.history().hovered() == m_row.id || hasFocus();
}

bool HistoryRowView::showsActions() const
{
    // A playing row keeps its buttons after the pointer leaves, so that pause stays within reach.
    return highlighted() || m_page.history().playback().playing == m_row.id;
}

void HistoryRowView::refreshState()
{
    const bool playing = m_page.history().playback().playing == m_row.id;
    const Lang language = lang();
    // The buttons do not record their action, so the play button is known by its symbol. Another
    // hover button with one of these two symbols would be changed along with it.
    for (RowIconButton* button : m_hoverButtons)
        if (button->symbol() == "play.fill" || button->symbol() == "pause.fill")
            button->setSymbol(
                playing ? "pause.fill" : "play.fill", localText(playing ? K::pauseAction : K::playAction, language));
    const bool shown = showsActions();
    for (RowIconButton* button : m_hoverButtons)
        button->setVisible(shown);
    update();
}

void HistoryRowView::refreshIcon()
{
    // Asks again only while the tile has no icon, so repeated calls cost little once it has one.
    if (m_row.entry.appName && !m_tile->hasIcon())
        m_tile->setIcon(m_page.appIcon(*m_row.entry.appName));
}

QRectF HistoryRowView::mirrored(const QRectF& box) const
{
    if (lang() != Lang::ar)
        return box;
    // In a row 600 wide, a box from 12 to 52 moves to 548 and keeps its width of 40; top and
    // height stay as they are.
    return QRectF(width() - box.right(), box.top(), box.width(), box.height());
}

void HistoryRowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The reference points into the kept boxes, so it must not be held across a change of width or
// language followed by another call.
const HistoryRowView::Geometry& HistoryRowView::boxes() const
{
    // A row's record never changes: its geometry holds until the width or the language does.
    if (!m_boxes || m_boxes->width != width() || m_boxes->lang != lang())
        m_boxes = PlacedBoxes {width(), lang(), rowGeometry(m_row, width(), lang())};
    return m_boxes->geometry;
}

void HistoryRowView::place()
{
    const Geometry& box = boxes();
    m_tile->setGeometry(mirrored(box.tile).toAlignedRect());
    m_more->setGeometry(mirrored(box.more).toAlignedRect());
    // Leading to trailing: copy, play, flag.
    double x = box.hover.left();
    // The step of one side plus 2 must equal the one behind hoverWidth, or the buttons would leave
    // the room reserved for them.
    for (RowIconButton* button : m_hoverButtons) {
        const QRectF slot(x, box.hover.top(), RowIconButton::side, RowIconButton::side);
        button->setGeometry(mirrored(slot).toAlignedRect());
        x += RowIconButton::side + 2;
    }
    const std::optional<QRectF> link = m_row.showsOriginal ? box.originalLink : box.statusLink;
    if (m_lineLink && link) {
        // The link keeps the size it asks for and is centred on the measured box: with a centre at
        // 38 and a hint 20 high, its top is 28. The aligned rectangle rounds outwards, so
        // fractions do not cut the widget.
        const QSize hint = m_lineLink->sizeHint();
        QRectF slot(link->left(), link->center().y() - hint.height() / 2.0, hint.width(), hint.height());
        m_lineLink->setGeometry(mirrored(slot).toAlignedRect());
    }
}

void HistoryRowView::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    const Lang language = lang();
    const Geometry& box = boxes();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Filled first, because whatever is painted later lies on top of it.
    if (highlighted()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(back, palette.sidebar);
    }

    timeBlock(m_row.time, language).draw(painter, mirrored(box.time), palette.textMuted);

    // Showing the original mutes the text whatever the status. A failed row keeps the normal text
    // colour; its status line carries the warning.
    const QColor textColour = m_row.showsOriginal        ? palette.textMuted
        : m_row.entry.status == HistoryStatus::cancelled ? palette.placeholder
                                                         : palette.text;
    // The blocks are built just as they were for measuring, so the lines break where the boxes
    // expect them to.
    for (std::size_t index = 0; index < m_row.paragraphs.size() && index < box.paragraphs.size(); ++index)
        paragraphBlock(m_row.paragraphs[index], language).draw(painter, mirrored(box.paragraphs[index]), textColour);

    if (box.originalTag) {
        QPainterPath tag;
        tag.addRoundedRect(mirrored(*box.originalTag), 5, 5);
        painter.fillPath(tag, palette.tagNeutral);
        const TextBlock text = tagBlock(language);
        const QSizeF size = text.naturalSize();
        const QRectF inside = mirrored(*box.originalTag);
        text.draw(painter,
            QRectF(inside.left() + 7, inside.top() + (inside.height() - size.height()) / 2, inside.width() - 14,
                size.height()),
            palette.textSecondary);
    }
    // The symbol and the status text get their boxes together, so this one test covers both; the
    // dot needs its own. The link is missing here because it is a widget and paints itself.
    if (box.statusSymbol) {
        const bool failed = rowFailed(m_row);
        const QColor colour = failed ? palette.dangerInk : palette.textMuted;
        SystemSymbol::paint(
            painter, mirrored(*box.statusSymbol), failed ? "exclamationmark.triangle" : "xmark.circle", colour);
        smallBlock(localText(failed ? K::failedStatus : K::cancelledStatus, language), language, FontWeight::regular)
            .draw(painter, mirrored(*box.statusText), colour);
        if (box.statusDot)
            smallBlock(QStringLiteral("·"), language, FontWeight::regular)
                .draw(painter, mirrored(*box.statusDot), colour);
    }

    // The played share along the bottom edge, while it plays or once it has a position.
    const HistoryPlayback& playback = m_page.history().playback();
    const double fraction = playback.fraction(m_row.id);
    if (playback.playing == m_row.id || fraction > 0) {
        // Two high and 3 above the bottom edge: in a row 60 high it runs from 55 to 57, inset by
        // 10 on both sides.
        const QRectF track(10, height() - 3 - 2, width() - 20, 2);
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, 1, 1);
        painter.fillPath(trackPath, palette.divider);
        // The clamp keeps the bar inside its track. In a row 600 wide the track is 580, so a
        // quarter played gives 145, drawn from 10 in English and from 445 to 590 in Arabic.
        const double played = track.width() * std::clamp(fraction, 0.0, 1.0);
        if (played > 0) {
            const QRectF part = language == Lang::ar ? QRectF(track.right() - played, track.top(), played, 2)
                                                     : QRectF(track.left(), track.top(), played, 2);
            QPainterPath partPath;
            partPath.addRoundedRect(part, 1, 1);
            painter.fillPath(partPath, palette.accent);
        }
    }
}

void HistoryRowView::enterEvent(QEnterEvent* event)
{
    m_page.history().setHovered(m_row.id);
    QWidget::enterEvent(event);
}

void HistoryRowView::leaveEvent(QEvent* event)
{
    // A leave reported after the next row's enter must not clear that row.
    if (m_page.history().hovered() == m_row.id)
        m_page.history().setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void HistoryRowView::mouseReleaseEvent(QMouseEvent* event)
{
    // Copies on release, and only if the pointer is still inside, so dragging off the row before
    // letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_row.copiesOnClick())
        copy();
    QWidget::mouseReleaseEvent(event);
}

void HistoryRowView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_row.copiesOnClick()) {
        copy();
        // Accepting stops the key from travelling on to the parent; keys not handled here go to
        // the base class, which lets them pass.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HistoryRowView::focusInEvent(QFocusEvent* event)
{
    // Qt has already moved the focus when this event arrives, so hasFocus() gives the new answer
    // here, and likewise in focusOutEvent.
    refreshState();
    QWidget::focusInEvent(event);
}

void HistoryRowView::focusOutEvent(QFocusEvent* event)
{
    refreshState();
    QWidget::focusOutEvent(event);
}

void HistoryRowView::copy()
{
    m_page.history().copy(m_row, m_page.shortcuts(), lang());
}

// Flag and delete do not act at once: they set a sheet that carries the row, while the other
// actions go straight to the model.
void HistoryRowView::perform(RowAction action)
{
    HomeHistoryModel& home = m_page.history();
    const Lang language = lang();
    switch (action) {
    case RowAction::copy:
        copy();
        return;
    case RowAction::play:
        home.togglePlay(m_row, language);
        return;
    case RowAction::flag:
        home.setSheet(HistorySheet {.kind = HistorySheet::Kind::flag, .row = m_row});
        return;
    case RowAction::undoAIEdit:
        home.undoAIEdit(m_row, m_page.shortcuts(), language);
        return;
    case RowAction::redoAIEdit:
        home.redoAIEdit(m_row, m_page.shortcuts(), language);
        return;
    case RowAction::retry:
    case RowAction::recover:
        // The model tells a retry from a recovery.
        home.resend(m_row, language);
        return;
    case RowAction::extractAudio:
        home.extractAudio(m_row, language);
        return;
    case RowAction::deleteEntry:
        home.setSheet(HistorySheet {.kind = HistorySheet::Kind::deleteRow, .row = m_row});
        return;
    }
}

// The menu has no parent, so whoever calls this must see to its deletion; openMenu does so by
// having it delete itself on closing.
QMenu* HistoryRowView::makeMenu()
{
    auto* menu = new QMenu;
    const Lang language = lang();
    menu->setLayoutDirection(language == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    const bool playing = m_page.history().playback().playing == m_row.id;
    for (const MenuEntry& entry : menuEntries(m_row, playing)) {
        // Separators are dealt with before the action is read, since they have none to
        // dereference.
        if (!entry.title) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(localText(*entry.title, language));
        const RowAction action = *entry.action;
        // With the row as the receiver, Qt drops the connection when the row is destroyed, so a
        // menu that outlives it cannot call into it.
        connect(item, &QAction::triggered, this, [this, action] { perform(action); });
    }
    return menu;
}

void HistoryRowView::openMenu()
{
    QMenu* menu = makeMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    HomeHistoryModel& home = m_page.history();
    // Set before the model is told, so that code reacting at once to the new menu row already
    // finds the flag true.
    m_menuOpen = true;
    home.setMenuRow(m_row.id);
    const std::string rowId = m_row.id;
    // Clears the model's menu row only while it is still this one; if another row's menu has taken
    // over by then, its entry stays.
    connect(menu, &QMenu::aboutToHide, this, [this, &home, rowId] {
        m_menuOpen = false;
        if (home.menuRow() == rowId)
            home.setMenuRow(std::nullopt);
    });
    // popup returns at once instead of waiting for a choice, which is why the clearing up hangs on
    // aboutToHide and has to be connected first.
    menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
}

} // namespace zorvi::app

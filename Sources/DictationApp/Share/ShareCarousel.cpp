/*
 * Shows a share request as a sheet and turns clicks and keys into calls on it. The request owns
 * the state: its onChange callback leads to refresh when the selected card moves and to
 * refreshToast for other changes, and these bring the widgets into line. The toast stands outside
 * the layout, so placeToast positions it by hand whenever it is made, its size may have changed or
 * the sheet is resized. The appearance last handed to the strip is remembered, so that theme and
 * show events redraw the cards only when it differs.
 */
#include "Share/ShareCarousel.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Status/ToastView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"
#include "SettingsStore/ShareRequest.h"
#include "Share/ShareDots.h"
#include "Share/ShareStripView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// A symbol centred in a square tap area.
QWidget* carouselSymbolArea(SymbolView* symbol, int side)
{
    // Fixing the area's size gives a small symbol a larger target; the caller hands the area to a
    // button as its content.
    auto* area = new QWidget;
    area->setFixedSize(side, side);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbol, 0, Qt::AlignCenter);
    return area;
}

// The least room between the pager dots and the message.
constexpr int carouselToastGap = 6;

} // namespace

// Builds the widgets once, with texts in the request's language at this moment; later changes
// touch states, colours and the toast. The callback and the first refresh come last, because they
// use nearly all the widgets made before them.
ShareCarousel::ShareCarousel(std::shared_ptr<ShareRequest> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    const Lang lang = m_model->lang();
    setFixedWidth(sheetWidth);
    // Tells Qt not to clear the background first. This holds as long as paintEvent fills the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 20);
    root->setSpacing(16);

    // Header: the title, and the close button at the trailing edge.
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    m_title = new TextLabel(localText(m_model->deck().ledByMilestone() ? K::shareTitleMilestone : K::shareTitle, lang),
        TextFace::fixed(18, FontWeight::semibold), ColourRole::of(&Palette::text));
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* closeSymbol = new SymbolView("xmark", 12, ColourRole::of(&Palette::textMuted));
    m_close = new UndimmedPlainButton(carouselSymbolArea(closeSymbol, 24));
    m_close->setFixedSize(24, 24);
    m_close->setAccessibleName(localText(K::close, lang));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QAbstractButton::clicked, this, &ShareCarousel::closeRequested);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    root->addLayout(header);

    m_strip = new ShareStripView(m_model);
    root->addWidget(m_strip);

    // Arrows and dots, and the note under them.
    auto* navigation = new QVBoxLayout;
    navigation->setSpacing(8);
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(14);
    arrows->addStretch(1);
    m_previous = makeArrow(true);
    arrows->addWidget(m_previous, 0, Qt::AlignVCenter);
    m_dots = new ShareDots;
    arrows->addWidget(m_dots, 0, Qt::AlignVCenter);
    m_next = makeArrow(false);
    arrows->addWidget(m_next, 0, Qt::AlignVCenter);
    arrows->addStretch(1);
    navigation->addLayout(arrows);
    auto* note = new TextLabel(
        localText(K::shareCountsOnly, lang), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted));
    navigation->addWidget(note, 0, Qt::AlignHCenter);
    root->addLayout(navigation);

    // The buttons at the trailing edge.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // The outer lambda may capture by reference since it is called only inside this constructor.
    // The click handler outlives it, so it copies the action. It asks for dark() at the click, so
    // the request is told the appearance the sheet has then.
    const auto addAction = [&](K key, AppButtonStyle::Kind kind, ShareAction action) {
        auto* button = new AppButton(localText(key, lang), {.kind = kind, .height = 32});
        connect(button, &QAbstractButton::clicked, this, [this, action] { m_model->perform(action, dark()); });
        actions->addWidget(button);
        return button;
    };
    m_copy = addAction(K::shareCopyImage, AppButtonStyle::Kind::primary, ShareAction::copyImage);
    m_save = addAction(K::shareSavePng, AppButtonStyle::Kind::secondary, ShareAction::savePng);
    m_x = addAction(K::shareToX, AppButtonStyle::Kind::secondary, ShareAction::shareToX);
    m_linkedIn = addAction(K::shareToLinkedIn, AppButtonStyle::Kind::secondary, ShareAction::shareToLinkedIn);
    root->addLayout(actions);

    // A QShortcut works by default throughout the parent's window, so these keys do not need the
    // focus to be on the sheet itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ShareCarousel::closeRequested);
    auto* left = new QShortcut(QKeySequence(Qt::Key_Left), this);
    // Passes on which key was pressed, not previous or next; what left means for the cards'
    // direction is left to the request.
    connect(left, &QShortcut::activated, this, [this] { m_model->arrowKey(ShareRequest::ArrowKey::left); });
    auto* right = new QShortcut(QKeySequence(Qt::Key_Right), this);
    connect(right, &QShortcut::activated, this, [this] { m_model->arrowKey(ShareRequest::ArrowKey::right); });

    // The request holds a single callback, so setting it replaces an earlier one. The lambda
    // captures this, which is why the destructor has to clear it.
    m_model->onChange = [this](ShareRequest::Change change) {
        if (change == ShareRequest::Change::index)
            refresh();
        else
            refreshToast();
    };
    refresh();
    refreshToast();
}

ShareCarousel::~ShareCarousel()
{
    // The request may outlive the sheet for a moment; it must not call back into it.
    m_model->onChange = nullptr;
}

// Makes one arrow button and also stores its symbol in m_previousSymbol or m_nextSymbol, which
// refresh needs for recolouring. Both arrows must therefore exist before the first refresh.
QAbstractButton* ShareCarousel::makeArrow(bool previous)
{
    // Previous points left in English and right in Arabic, where the cards run right to left.
    auto* symbol = new SymbolView(previous ? "chevron.left" : "chevron.right", 12, ColourRole::of(&Palette::text));
    symbol->setArabicSymbol(previous ? "chevron.right" : "chevron.left");
    (previous ? m_previousSymbol : m_nextSymbol) = symbol;
    auto* button = new UndimmedPlainButton(carouselSymbolArea(symbol, 26));
    button->setFixedSize(26, 26);
    button->setAccessibleName(localText(previous ? K::sharePrevious : K::shareNext, m_model->lang()));
    button->setCursor(Qt::PointingHandCursor);
    // Only the request is told; the arrows, dots and strip follow when it reports the new index.
    connect(button, &QAbstractButton::clicked, this,
        [this, previous] { previous ? m_model->previous() : m_model->next(); });
    return button;
}

// Asks the theme context each time instead of keeping the answer, since the sheet may be built
// before it joins the window whose appearance it takes.
bool ShareCarousel::dark() const
{
    return ThemeContext::of(this).isDark();
}

// Brings the strip, arrows, dots and action buttons in line with the request. m_builtDark records
// the appearance used, and changeEvent and showEvent compare against it.
void ShareCarousel::refresh()
{
    m_builtDark = dark();
    m_strip->refresh(m_builtDark);
    const bool canGoBack = m_model->canGoPrevious();
    const bool canGoOn = m_model->canGoNext();
    m_previous->setEnabled(canGoBack);
    m_next->setEnabled(canGoOn);
    // An arrow that leads nowhere is shown by its symbol's colour, so both the enabled state and
    // the colour must be set here.
    m_previousSymbol->setColour(ColourRole::of(canGoBack ? &Palette::text : &Palette::control));
    m_nextSymbol->setColour(ColourRole::of(canGoOn ? &Palette::text : &Palette::control));
    m_dots->setDots(static_cast<int>(m_model->deck().cards.size()), m_model->index());
    // With no selected card, as in an empty deck, there is nothing to copy, save or share, so all
    // four buttons are disabled.
    const bool hasCard = m_model->selectedCard().has_value();
    for (AppButton* button : {m_copy, m_save, m_x, m_linkedIn})
        button->setEnabled(hasCard);
}

void ShareCarousel::refreshToast()
{
    // The old toast is replaced, not updated. Deleting it also takes it out of the sheet and ends
    // its event filter; the pointer is cleared at once because toastView and placeToast read null
    // as no message.
    delete m_toast;
    m_toast = nullptr;
    if (const auto& toast = m_model->toast()) {
        m_toast = new ToastView(*toast, this);
        // The message lets clicks through to the sheet under it.
        m_toast->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Its size follows its texts, measured again once the sheet joins its window.
        m_toast->installEventFilter(this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        m_toast->show();
        m_toast->raise();
        placeToast();
    }
}

void ShareCarousel::placeToast()
{
    if (m_toast == nullptr)
        return;
    // The size hint includes the margins for the shadow, so they are taken off to get the height
    // of the visible box.
    const QSize size = m_toast->sizeHint();
    const QMargins shadow = m_toast->shadowMargins();
    const int box = size.height() - shadow.top() - shadow.bottom();
    // Between the pager dots and the buttons, over the note: never over the dots.
    const int dotsBottom = m_dots->mapTo(this, QPoint(0, m_dots->height())).y();
    const int buttonsTop = m_copy->mapTo(this, QPoint(0, 0)).y();
    // Centres the box between dots and buttons, but at least the gap below the dots. With the dots
    // ending at 300 and the buttons starting at 340, a box 20 high goes to 310; one 30 high would
    // go to 305 and is pushed down to 306.
    const int boxTop = std::max(dotsBottom + carouselToastGap, (dotsBottom + buttonsTop - box) / 2);
    // Moved up by the top shadow so that the visible box, not its shadow, starts at boxTop. A
    // toast 300 wide stands at x 180 in the sheet's 660.
    m_toast->setGeometry((width() - size.width()) / 2, boxTop - shadow.top(), size.width(), size.height());
}

bool ShareCarousel::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends LayoutRequest when the toast's layout needs redoing, for instance after its texts
    // were measured anew. The event is only observed here and goes on to the base class.
    if (watched == m_toast && event->type() == QEvent::LayoutRequest)
        placeToast();
    return QWidget::eventFilter(watched, event);
}

void ShareCarousel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Must cover the full rectangle, because the opaque attribute set in the constructor leaves no
    // background beneath it.
    painter.fillRect(rect(), ThemeContext::of(this).palette().surface);
}

// The toast belongs to no layout, so a new size does not move it by itself; without a toast the
// call returns at once.
void ShareCarousel::resizeEvent(QResizeEvent*)
{
    placeToast();
}

void ShareCarousel::changeEvent(QEvent* event)
{
    // The cards follow the window's appearance.
    if (Themed::isContextChange(event) && dark() != m_builtDark)
        refresh();
    QWidget::changeEvent(event);
}

void ShareCarousel::showEvent(QShowEvent* event)
{
    // The constructor may have read the appearance before the sheet had its window, so it is
    // checked again on showing, and the cards are redrawn only if it differs.
    if (dark() != m_builtDark)
        refresh();
    QWidget::showEvent(event);
}

} // namespace zorvi::app

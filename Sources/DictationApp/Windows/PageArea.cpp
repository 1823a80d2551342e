/*
 * Stacks the notice bar, the page and a closing stretch in one scrolled column, with the toast
 * floating outside it. The methods rely on that order: the bar and its spacer go in at 0 and 1,
 * and the page goes in just before the stretch, which stays last. Bar and toast are dropped and
 * made again from the store at each signal, while the page comes from the owner through setPage.
 * Replaced widgets are deleted later, so one whose own signal caused the change outlives its
 * handler.
 */
#include "Windows/PageArea.h"

#include "Kit/Controls/ScrollBarStyle.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/ToastView.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr int pageBarGap = 16;
constexpr int pageScrollMillis = 250;

} // namespace

// The row highlighted at construction counts as already scrolled to, so only a later change moves
// the page.
PageArea::PageArea(SettingsStoreObject& store, int top, int horizontal, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_scroll(new QScrollArea(this))
    , m_scrolledRow(store.store().highlightedRow())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBarStyle::apply(*m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    // Qt's layouts take left and right literally: the same inset on both sides needs no mirroring.
    m_column->setContentsMargins(horizontal, top, horizontal, bottomInset);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    m_scroll->setWidget(content);

    connect(&m_store, &SettingsStoreObject::unreachableChanged, this, [this] { showUnreachable(); });
    connect(&m_store, &SettingsStoreObject::langChanged, this, [this] { showUnreachable(); });
    connect(&m_store, &SettingsStoreObject::toastChanged, this, [this] { showToast(); });
    connect(&m_store, &SettingsStoreObject::highlightedRowChanged, this, [this] { highlightChanged(); });
    showUnreachable();
    showToast();
}

// Needs a new widget each time, since the one shown before is always scheduled for deletion. Null
// leaves the area without a page.
void PageArea::setPage(QWidget* page)
{
    if (m_page != nullptr) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    // A page with a vertical stretch fills the area's height (its own bottom row
    // sits at the bottom); any other sits at the top.
    const bool fills = page != nullptr && page->sizePolicy().verticalStretch() > 0;
    // The last item is the stretch. With the bar up and an old page awaiting deletion, the column
    // holds four items, so the stretch is at 3 and the new page goes in at 3, pushing it to 4. The
    // old page is hidden and takes no room. A filling page gets stretch 1 and the closing one 0,
    // so all spare height goes to the page.
    m_column->setStretch(m_column->count() - 1, fills ? 0 : 1);
    if (page != nullptr)
        m_column->insertWidget(m_column->count() - 1, page, fills ? 1 : 0);
}

// Also run on a language change, because the bar is given its text when it is built.
void PageArea::showUnreachable()
{
    if (m_bar != nullptr) {
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
        m_barSpace->deleteLater();
        m_barSpace = nullptr;
    }
    if (!m_store.store().unreachable())
        return;
    m_bar = new NoticeBar(localText(K::serverUnreachable, m_store.store().lang()), NoticeBar::Tone::warning);
    m_barSpace = new QWidget;
    m_barSpace->setFixedHeight(pageBarGap);
    m_column->insertWidget(0, m_bar);
    m_column->insertWidget(1, m_barSpace);
}

void PageArea::showToast()
{
    if (m_toast != nullptr) {
        m_toast->hide();
        m_toast->deleteLater();
        m_toast = nullptr;
    }
    const std::optional<Toast>& toast = m_store.store().toast();
    if (!toast)
        return;
    m_toast = new ToastView(*toast, this);
    // No layout manages the toast, so it has to be shown, raised over the scroll area and placed
    // by hand.
    m_toast->show();
    m_toast->raise();
    placeToast();
}

void PageArea::placeToast()
{
    if (m_toast == nullptr)
        return;
    const QSize size = m_toast->sizeHint().expandedTo(m_toast->minimumSize()).boundedTo(QSize(width(), height()));
    // The toast's widget keeps room for its shadow: its card sits that much inside.
    const int below = toastLift - m_toast->shadowMargins().bottom();
    // In an area of 800 × 600, a toast of 300 × 60 with a bottom shadow of 10 gets below = 14, x =
    // 250 and y = 526. The widget ends at 586 and its card at 576, which is 24 above the bottom.
    m_toast->setGeometry((width() - size.width()) / 2, height() - below - size.height(), size.width(), size.height());
}

void PageArea::highlightChanged()
{
    const std::optional<std::string>& row = m_store.store().highlightedRow();
    const bool changed = row != m_scrolledRow;
    // Recorded even when cleared, so a row highlighted, cleared and highlighted again scrolls
    // twice. A row not found on the page is recorded too and is not tried again until the
    // highlight changes.
    m_scrolledRow = row;
    // Only a change to another row scrolls; clearing the highlight does nothing.
    if (!changed || !row || m_page == nullptr)
        return;
    auto* target = m_page->findChild<QWidget*>(QString::fromStdString(*row));
    if (target == nullptr)
        return;
    QWidget* content = m_scroll->widget();
    const int centre = target->mapTo(content, target->rect().center()).y();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The row's centre is brought to the viewport's middle as far as the range allows. With a
    // viewport 600 high and a range of 0 to 400, a centre at 900 asks for 600 and gets 400, and
    // one at 100 asks for -200 and gets 0.
    const int wanted = std::clamp(centre - m_scroll->viewport()->height() / 2, bar->minimum(), bar->maximum());
    // Two running animations would both write the bar's value. The pointer clears itself once a
    // stopped animation is deleted.
    if (m_scrolling)
        m_scrolling->stop();
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(pageScrollMillis);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(bar->value());
    animation->setEndValue(wanted);
    m_scrolling = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PageArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeContext::of(this).palette().window);
}

void PageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToast();
}

void PageArea::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        update();
        placeToast();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app

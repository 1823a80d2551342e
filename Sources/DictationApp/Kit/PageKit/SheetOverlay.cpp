#include "Kit/PageKit/SheetOverlay.h"

#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zorvi::app {

namespace {

const Shadow sheetShadow {QColor(0, 0, 0, 60), 12, QPointF(0, 6)};
// The least room kept between the card and the window's edges.
constexpr int sheetInset = 16;

} // namespace

SheetOverlay::SheetOverlay(QWidget* host)
    : QWidget(host)
    , m_host(host)
{
    host->installEventFilter(this);
    setGeometry(host->rect());
    hide();
}

void SheetOverlay::present(QWidget* sheet, Lang lang)
{
    dismiss();
    const ThemeContext window = ThemeContext::of(m_host);
    m_root = new Themed({.appearance = window.appearance, .lang = lang}, this);
    m_root->setContent(sheet);
    m_sheet = sheet;
    setGeometry(m_host->rect());
    place();
    setRestEnabled(false);
    show();
    raise();
    m_root->show();
    // The keys reach the sheet at once; a field that asks for the focus takes it once shown.
    sheet->setFocus(Qt::OtherFocusReason);
}

void SheetOverlay::dismiss()
{
    if (m_root != nullptr) {
        m_root->hide();
        m_root->deleteLater();
        m_root = nullptr;
    }
    m_sheet = nullptr;
    setRestEnabled(true);
    hide();
}

void SheetOverlay::setRestEnabled(bool enabled)
{
    // The window stays inert while another of its sheets is still up.
    for (const SheetOverlay* other : m_host->findChildren<SheetOverlay*>(Qt::FindDirectChildrenOnly)) {
        if (enabled && other != this && other->isPresenting())
            return;
    }
    // The window's own views are inert while a sheet is up; other sheets stay as they are.
    for (QObject* child : m_host->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view != nullptr && view != this && qobject_cast<SheetOverlay*>(view) == nullptr)
            view->setEnabled(enabled);
    }
}

void SheetOverlay::place()
{
    if (m_root == nullptr)
        return;
    const QSize wanted = m_root->sizeHint().expandedTo(m_root->minimumSizeHint());
    const int width = std::min(wanted.width(), std::max(1, this->width() - 2 * sheetInset));
    const int height = std::min(m_root->hasHeightForWidth() ? m_root->heightForWidth(width) : wanted.height(),
        std::max(1, this->height() - 2 * sheetInset));
    m_root->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

bool SheetOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        place();
    }
    if (watched == m_host && (event->type() == QEvent::PaletteChange || event->type() == QEvent::LayoutDirectionChange)
        && m_root != nullptr) {
        m_root->setAppearance(ThemeContext::of(m_host).appearance);
    }
    return QWidget::eventFilter(watched, event);
}

void SheetOverlay::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(m_host).palette();
    QPainter painter(this);
    painter.fillRect(rect(), palette.scrim);
    if (m_root != nullptr) {
        painter.setRenderHint(QPainter::Antialiasing);
        ShadowPainter::paint(painter, QRectF(m_root->geometry()), sheetCorner, sheetShadow);
    }
}

void SheetOverlay::resizeEvent(QResizeEvent* event)
{
    place();
    QWidget::resizeEvent(event);
}

void SheetOverlay::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

void SheetOverlay::mousePressEvent(QMouseEvent* event)
{
    // A click beside the sheet reaches nothing behind it.
    event->accept();
}

} // namespace zorvi::app

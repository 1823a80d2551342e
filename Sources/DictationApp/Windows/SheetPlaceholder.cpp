/*
 * Lays out a fixed-width card with a title above a trailing Cancel button and paints its own
 * rounded surface. The button and the Escape key both end in the same stored closure; the widget
 * neither hides nor deletes itself, so closing it is left to that closure.
 */
#include "Windows/SheetPlaceholder.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/PageKit/SheetOverlay.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

SheetPlaceholder::SheetPlaceholder(QString title, QString cancel, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_dismiss(std::move(dismiss))
    , m_cancel(new AppButton(std::move(cancel), {.kind = AppButtonStyle::Kind::secondary, .height = 32}))
{
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(16);
    column->addWidget(
        new TextLabel(std::move(title), TextFace::style(TextStyle::sheetTitle), ColourRole::of(&Palette::text)));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    // Calling an empty std::function throws, hence the test here and in the key handler.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_dismiss)
            m_dismiss();
    });
}

void SheetPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), SheetOverlay::sheetCorner, SheetOverlay::sheetCorner);
    painter.fillPath(shape, ThemeContext::of(this).palette().surface);
}

void SheetPlaceholder::keyPressEvent(QKeyEvent* event)
{
    // Without a closure Escape goes on to QWidget, which ignores the key so that the parent widget
    // gets it.
    if (event->key() == Qt::Key_Escape && m_dismiss) {
        m_dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorvi::app

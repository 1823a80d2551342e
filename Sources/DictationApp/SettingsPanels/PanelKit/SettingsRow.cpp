/*
 * Arranges a title, an optional subtitle and an optional trailing control once, in the
 * constructor; after that the row only paints its divider. The position given at construction
 * decides whether there is one, so it must match the row's place in the card.
 */
#include "SettingsPanels/PanelKit/SettingsRow.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr int settingsRowMinimumHeight = 52;

} // namespace

SettingsRow::SettingsRow(
    QString title, std::optional<QString> sub, Position position, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_title(new TextLabel(std::move(title), TextFace::style(TextStyle::body), ColourRole::of(&Palette::text)))
    , m_trailing(trailing)
    , m_position(position)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    m_title->setWrap(TextBlock::Wrap::words);
    // The texts sit in the middle of a row taller than they are.
    column->addStretch(1);
    column->addWidget(m_title);
    // Without a subtitle no label is made and subLabel() returns null.
    if (sub) {
        m_sub = new TextLabel(
            std::move(*sub), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted), this);
        m_sub->setWrap(TextBlock::Wrap::words);
        column->addWidget(m_sub);
    }
    column->addStretch(1);
    // Only the text column has a stretch factor, so it takes the width the control leaves; with a
    // null control it takes the whole row.
    row->addLayout(column, 1);
    if (trailing != nullptr)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    setMinimumHeight(settingsRowMinimumHeight);
    // The fixed vertical policy stops a parent layout from stretching the row beyond its own
    // height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    if (m_position == Position::last)
        return;
    QPainter painter(this);
    // The last pixel line: a row 52 high fills y from 51 to 52.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), ThemeContext::of(this).palette().divider);
}

void SettingsRow::changeEvent(QEvent* event)
{
    // The divider's colour is read while painting, so a theme change needs a repaint.
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app

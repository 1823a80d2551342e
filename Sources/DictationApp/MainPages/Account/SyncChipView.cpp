/*
 * Shows one sync state as a capsule with a dot or a spinner and a short text. syncChipLook() is
 * the single table of texts and colours; the constructor uses it for the children and paintEvent()
 * for the background. State and language are fixed at construction, so a change of either needs a
 * new view.
 */
#include "MainPages/Account/SyncChipView.h"

#include "Interface/L10n.h"
#include "Kit/Drawing/Dot.h"
#include "Kit/Status/RingSpinner.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

namespace {

struct SyncChipLook {
    K text;
    // Members of Palette, not colours: they are looked up in the palette of the moment, so one
    // look serves every theme.
    QColor Palette::*foreground;
    QColor Palette::*background;
    // The dot's colour; none draws the spinner.
    QColor Palette::*dot;
};

SyncChipLook syncChipLook(SyncChip chip)
{
    switch (chip) {
    case SyncChip::synced:
        return {K::synced, &Palette::successInk, &Palette::successSoft, &Palette::success};
    case SyncChip::syncing:
        return {K::syncing, &Palette::textSecondary, &Palette::tagNeutral, nullptr};
    case SyncChip::failed:
        return {K::syncFailed, &Palette::warningInk, &Palette::warningSoft, &Palette::warningDot};
    }
    // A value outside the enumerators gets the synced look.
    return {K::synced, &Palette::successInk, &Palette::successSoft, &Palette::success};
}

} // namespace

SyncChipView::SyncChipView(SyncChip chip, bool animate, Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_chip(chip)
{
    const SyncChipLook look = syncChipLook(chip);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 0, 11, 0);
    row->setSpacing(7);
    if (look.dot) {
        row->addWidget(new Dot(7, ColourRole::of(look.dot)), 0, Qt::AlignVCenter);
    } else {
        // Set in this branch alone, so spinner() returns null for a state that has a dot.
        m_spinner = new RingSpinner(RingSpinner::Look {.size = 11,
                                        .line = 1.8,
                                        .track = ColourRole::of(&Palette::control),
                                        .arc = ColourRole::of(&Palette::textMuted)},
            animate);
        row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    }
    const std::string_view text = L10n::t(look.text, lang);
    m_label = new TextLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
        TextFace::fixed(12.5, 14, FontWeight::medium), ColourRole::of(look.foreground));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SyncChipView::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The corner of 14 is half the fixed height of 28, which makes the ends full half circles.
    shape.addRoundedRect(QRectF(rect()), 14, 14);
    painter.fillPath(shape, palette.*syncChipLook(m_chip).background);
}

void SyncChipView::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app

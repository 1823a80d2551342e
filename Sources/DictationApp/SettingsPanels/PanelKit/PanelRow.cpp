/*
 * Turns a Spec into labels and layouts once, in the constructor, and afterwards paints only the
 * divider. The texts form a column that takes the free width, with the trailing control beside it.
 * Top alignment changes two places together: the stretch above the texts and the way the control
 * is held.
 */
#include "SettingsPanels/PanelKit/PanelRow.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "SettingsPanels/PanelKit/CreatorTagPreview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr int panelRowMinimumHeight = 46;

// The explanation's extra line spacing is 0.3 of its size.
TextFace explanationFace()
{
    TextFace face = TextFace::fixed(12, 13, FontWeight::regular);
    // The base line of 1.25 times the size plus the extra 0.3: 15 + 3.6 = 18.6 for English at 12,
    // and 16.25 + 3.9 = 20.15 for Arabic at 13.
    face.english.line = 1.25 * 12 + 0.3 * 12;
    face.arabic.line = 1.25 * 13 + 0.3 * 13;
    return face;
}

} // namespace

// Asking for top alignment without an explanation has no effect: the flag is kept only when both
// are given.
PanelRow::PanelRow(Spec spec, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_title(new TextLabel(std::move(spec.title), TextFace::fixed(13.5, 14.5, spec.titleWeight),
          spec.titleColour.value_or(ColourRole::of(&Palette::text))))
    , m_trailing(trailing)
    , m_last(spec.last)
    , m_topAligned(spec.alignTop && spec.sub.has_value())
{
    const bool hasSub = spec.sub.has_value();
    auto* row = new QHBoxLayout(this);
    const int vertical = hasSub ? 11 : 12;
    row->setContentsMargins(14, vertical, 14, vertical);
    row->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    m_title->setWrap(TextBlock::Wrap::words);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    // With a tag the title gets no stretch, so the tag follows it closely and the stretch after
    // the tag takes the rest. Without one the title takes the full width for wrapping.
    titleLine->addWidget(m_title, spec.tag ? 0 : 1);
    if (spec.tag) {
        m_tag = new CreatorTagPreview(std::move(*spec.tag));
        titleLine->addWidget(m_tag, 0, Qt::AlignVCenter);
        titleLine->addStretch(1);
    }
    // A row taller than its texts keeps them in the middle, unless top-aligned.
    if (!m_topAligned)
        column->addStretch(1);
    column->addLayout(titleLine);
    if (hasSub) {
        m_sub = new TextLabel(
            std::move(*spec.sub), explanationFace(), spec.subColour.value_or(ColourRole::of(&Palette::textMuted)));
        m_sub->setWrap(TextBlock::Wrap::words);
        column->addWidget(m_sub);
    }
    // Together with the stretch above the title this centres the texts; alone, when top-aligned,
    // it holds them at the top.
    column->addStretch(1);
    row->addLayout(column, 1);
    // A null control is allowed and leaves the whole width to the texts.
    if (trailing != nullptr) {
        if (m_topAligned) {
            auto* holder = new QVBoxLayout;
            // The 1 px margin nudges the control down, and the stretch below it keeps it at the
            // top of a tall row.
            holder->setContentsMargins(0, 1, 0, 0);
            holder->addWidget(trailing);
            holder->addStretch(1);
            row->addLayout(holder);
        } else {
            row->addWidget(trailing, 0, Qt::AlignVCenter);
        }
    }
    setMinimumHeight(panelRowMinimumHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PanelRow::paintEvent(QPaintEvent*)
{
    if (m_last)
        return;
    QPainter painter(this);
    // The divider is the bottom pixel line: in a row 46 high it covers y from 45 to 46.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), ThemeContext::of(this).palette().divider);
}

} // namespace zorvi::app

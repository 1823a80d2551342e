#include "Kit/Status/NoticeBar.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"

#include <QHBoxLayout>

namespace zorvi::app {

NoticeBar::NoticeBar(
    QString text, Tone tone, std::optional<QString> actionTitle, std::function<void()> action, QWidget* parent)
    : RoundedBox(ColourRole::of(tone == Tone::warning ? &Palette::warningSoft : &Palette::sidebar), 10, parent)
{
    const bool warning = tone == Tone::warning;
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    if (warning) {
        m_symbol = new SymbolView("exclamationmark.triangle", 14, ColourRole::of(&Palette::warningInk), this);
        row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    }
    m_label = new TextLabel(std::move(text), TextFace::style(TextStyle::caption),
        ColourRole::of(warning ? &Palette::warningInk : &Palette::textSecondary), this);
    m_label->setWrap(TextBlock::Wrap::words);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    // The spacer of at least 8, with the row's spacing on both of its sides.
    row->addSpacing(8);
    if (actionTitle && action) {
        using Kind = AppButtonStyle::Kind;
        m_button = new AppButton(*actionTitle, {.kind = warning ? Kind::secondary : Kind::quiet, .height = 30}, this);
        connect(m_button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
        row->addWidget(m_button, 0, Qt::AlignVCenter);
    }
    // Vertical padding only shows when a long message wraps: one line sits in the 40 minimum.
    setPadding({.leading = 14, .top = 8, .trailing = 6, .bottom = 8});
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

} // namespace zorvi::app

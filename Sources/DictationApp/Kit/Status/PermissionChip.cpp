/*
 * Lays out a symbol and a title in a fixed-size chip and switches its whole look in setAllowed(),
 * which the constructor also ends with.
 */
#include "Kit/Status/PermissionChip.h"

#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"

#include <QHBoxLayout>

namespace zorvi::app {

// m_allowed starts as the opposite of `allowed`, so that the setAllowed() call at the end gets
// past its equality check and really applies the look. Started equal, a chip made with `allowed`
// false would keep the success colours given here.
PermissionChip::PermissionChip(QString title, bool allowed, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::successSoft), 7, parent)
    , m_allowed(!allowed)
    , m_symbol(new SymbolView("checkmark", 11, ColourRole::of(&Palette::successInk), this))
    , m_label(
          new TextLabel(std::move(title), TextFace::style(TextStyle::chip), ColourRole::of(&Palette::successInk), this))
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(6);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    setPadding({.leading = 10, .top = 0, .trailing = 10, .bottom = 0});
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAllowed(allowed);
}

void PermissionChip::setAllowed(bool allowed)
{
    if (allowed == m_allowed)
        return;
    m_allowed = allowed;
    // Symbol, colours and background change together.
    const ColourRole ink = ColourRole::of(allowed ? &Palette::successInk : &Palette::warningInk);
    m_symbol->setSymbol(allowed ? "checkmark" : "exclamationmark.triangle");
    m_symbol->setColour(ink);
    m_label->setColour(ink);
    setFill(ColourRole::of(allowed ? &Palette::successSoft : &Palette::warningSoft));
}

} // namespace zorvi::app

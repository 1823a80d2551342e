/*
 * Turns a count and the caller's verdict on it into a small coloured label; the count is not
 * compared with the limit here.
 */
#include "MainPages/Transforms/WordCounter.h"

#include "Kit/Text/TextLabel.h"

namespace zorvi::app {

// Returns which Palette member to use, not a colour value. A failed check comes first, so quiet
// matters only when ok is true.
QColor Palette::*WordCounter::colour(bool ok, bool quiet)
{
    if (!ok)
        return &Palette::dangerInk;
    return quiet ? &Palette::textMuted : &Palette::successInk;
}

TextLabel* WordCounter::make(long long count, long long limit, bool ok, bool quiet)
{
    auto* label = new TextLabel(QStringLiteral("%1 / %2").arg(count).arg(limit), TextFace::style(TextStyle::caption),
        ColourRole::of(colour(ok, quiet)));
    // Keeps the count before the limit in a right-to-left window as well.
    label->setLayoutDirection(Qt::LeftToRight);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace zorvi::app

/*
 * Gives the indicator's colours by role. The text, label and muted tones come from `Pill`, so a
 * change there shows here too, while the others are set here.
 */
#include "IndicatorPanel/Look/Ink.h"

#include "Kit/Drawing/Pill.h"

namespace zorvi::app::Ink {

QColor text()
{
    return Pill::text();
}

QColor label()
{
    return Pill::label();
}

QColor muted()
{
    return Pill::muted();
}

QColor accent()
{
    return {210, 70, 31};
}

QColor accentText()
{
    return {255, 155, 122};
}

QColor accentSoft()
{
    return {58, 35, 27};
}

QColor rec()
{
    return {255, 122, 85};
}

QColor control()
{
    // Translucent, so the visible shade depends on what lies beneath.
    return white(0.08);
}

QColor controlStrong()
{
    return white(0.14);
}

QColor waveInk()
{
    return {28, 27, 26};
}

QColor waveSurface()
{
    return {236, 234, 230};
}

QColor white(double opacity)
{
    QColor colour(Qt::white);
    // Opacity runs from 0, invisible, to 1, solid.
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QColor black(double opacity)
{
    QColor colour(Qt::black);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

} // namespace zorvi::app::Ink

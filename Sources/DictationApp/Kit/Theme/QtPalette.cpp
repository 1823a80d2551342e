/*
 * Maps the design's named colours onto the roles stock Qt widgets read from a `QPalette`.
 * `AppTheme` sets the result on the application, `Themed` on the root of a window tree.
 */
#include "Kit/Theme/QtPalette.h"

#include "Kit/Theme/Palette.h"

namespace zorvi::app {

QPalette qtPalette(const Palette& colours)
{
    QPalette qt;
    // The three groups get equal colours, so these roles do not change when a window loses the
    // focus or a widget is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        qt.setColor(group, QPalette::Window, colours.window);
        qt.setColor(group, QPalette::WindowText, colours.text);
        qt.setColor(group, QPalette::Base, colours.surface);
        qt.setColor(group, QPalette::AlternateBase, colours.sidebar);
        qt.setColor(group, QPalette::Text, colours.text);
        qt.setColor(group, QPalette::PlaceholderText, colours.textMuted);
        qt.setColor(group, QPalette::Button, colours.secondaryFill);
        qt.setColor(group, QPalette::ButtonText, colours.text);
        qt.setColor(group, QPalette::Highlight, colours.accent);
        // Selected text is white in both appearances, since it sits on the accent.
        qt.setColor(group, QPalette::HighlightedText, Qt::white);
        qt.setColor(group, QPalette::Link, colours.accentInk);
        qt.setColor(group, QPalette::ToolTipBase, colours.toastBg);
        qt.setColor(group, QPalette::ToolTipText, colours.toastText);
        qt.setColor(group, QPalette::Mid, colours.control);
        qt.setColor(group, QPalette::Midlight, colours.divider);
    }
    return qt;
}

} // namespace zorvi::app

#include "Kit/MenuLook.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/QtPalette.h"
#include "Kit/Text/Typography.h"

#include <QMenu>

namespace zorvi::app::MenuLook {

namespace {

QString menuColour(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QString menuStyleSheet(const Palette& colours)
{
    // The menu's own corners stay square: without a compositor a rounded
    // popup would show black where it is not painted.
    return QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %3; padding: 5px; }"
                          "QMenu::item { padding: 5px 14px; border-radius: 6px; background-color: transparent; }"
                          "QMenu::item:selected { background-color: %4; color: %5; }"
                          "QMenu::item:disabled { color: %6; }"
                          "QMenu::separator { height: 1px; background-color: %3; margin: 4px 8px; }"
                          "QMenu::indicator { width: 14px; height: 14px; padding: 0 4px; }")
        .arg(menuColour(colours.window), menuColour(colours.text), menuColour(colours.divider),
            menuColour(colours.accentSoft), menuColour(colours.accentInk), menuColour(colours.textSecondary));
}

} // namespace

void apply(QMenu& menu, Appearance appearance, Lang lang)
{
    const Palette& colours = Palette::of(appearance);
    QPalette palette = qtPalette(colours);
    // Rows that only inform (status, counts, account) read as secondary text.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colours.textSecondary);
    // No embossed shadow under disabled text: it would read as bold on a dark menu.
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    menu.setPalette(palette);
    menu.setFont(Typography::readexPro(lang == Lang::ar ? 14.5 : 13.5, FontWeight::regular));
    menu.setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    menu.setStyleSheet(menuStyleSheet(colours));
}

} // namespace zorvi::app::MenuLook

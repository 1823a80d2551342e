#include "Kit/Controls/MenuLook.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/QtPalette.h"
#include "Kit/Text/Typography.h"
#include "Kit/Controls/MenuStyle.h"

#include <QMenu>

namespace zorvi::app::MenuLook {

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
    // The menu owns its style; one is made again only when the appearance changes.
    auto* current = qobject_cast<MenuStyle*>(menu.style());
    if (current == nullptr || current->appearance() != appearance) {
        auto* style = new MenuStyle(appearance);
        style->setParent(&menu);
        menu.setStyle(style);
        delete current;
    }
}

} // namespace zorvi::app::MenuLook

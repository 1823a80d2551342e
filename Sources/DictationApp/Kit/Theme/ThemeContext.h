#pragma once

#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <string_view>

class QWidget;

namespace zorvi::app {

struct Palette;

// What a window tree gives every view in it: the appearance (and so the
// palette), the interface language, the layout direction and the locale.
// Views ask `ThemeContext::of(this)` when they lay out and paint, so one
// process can draw several trees in different languages and appearances.
struct ThemeContext {
    Appearance appearance {Appearance::light};
    Lang lang {Lang::en};

    bool operator==(const ThemeContext&) const = default;

    const Palette& palette() const;
    bool isDark() const { return appearance == Appearance::dark; }
    // Right to left for Arabic.
    Qt::LayoutDirection direction() const;
    // The ICU locale of dates: Arabic with Latin digits, or British English.
    std::string_view localeName() const;
    // The nearest Qt locale, for widgets that read one (input methods, number fields).
    QLocale locale() const;

    // A date in the context's locale, by an ICU pattern ("d MMMM y"), in the
    // given time zone ("Africa/Cairo"; an unknown one counts as UTC).
    QString formatDate(const QDateTime& moment, std::string_view pattern, std::string_view timeZoneId) const;

    // The context of the nearest `Themed` ancestor of the widget (the widget
    // itself included); light and English outside any.
    static ThemeContext of(const QWidget* widget);
};

} // namespace zorvi::app

/*
 * Derives what views need from the appearance and language of their window tree: palette,
 * direction, locales and formatted dates. Views get the context by `of`, which walks up the
 * parents; the other methods compute from the two fields on each call.
 */
#include "Kit/Theme/ThemeContext.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QWidget>
#include <memory>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace zorvi::app {

const Palette& ThemeContext::palette() const
{
    return Palette::of(appearance);
}

Qt::LayoutDirection ThemeContext::direction() const
{
    return lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight;
}

std::string_view ThemeContext::localeName() const
{
    return lang == Lang::ar ? "ar@numbers=latn" : "en_GB";
}

QLocale ThemeContext::locale() const
{
    return lang == Lang::ar ? QLocale(QLocale::Arabic, QLocale::Egypt)
                            : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString ThemeContext::formatDate(const QDateTime& moment, std::string_view pattern, std::string_view timeZoneId) const
{
    UErrorCode status = U_ZERO_ERROR;
    // The copy into a `std::string` supplies the terminating null that a `string_view` does not
    // promise.
    const icu::Locale icuLocale(std::string(localeName()).c_str());
    icu::SimpleDateFormat formatter(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), icuLocale,
        status);
    // When the formatter cannot be made, the caller gets an empty string.
    if (U_FAILURE(status))
        return {};
    // `createTimeZone` hands over ownership, and `setTimeZone` copies the zone, so it can be freed
    // here.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneId.data(), static_cast<int32_t>(timeZoneId.size())))));
    formatter.setTimeZone(*zone);
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
    // ICU and Qt both store UTF-16, so the units are copied without conversion.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

ThemeContext ThemeContext::of(const QWidget* widget)
{
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (const auto* themed = qobject_cast<const Themed*>(at))
            return themed->context();
    }
    return {};
}

} // namespace zorvi::app

/*
 * Chooses the update texts by language, Arabic for `Lang::ar` and English for any other value. The
 * version line, the restart button and the menu item all follow the same `UpdateStatus`, so they
 * agree on whether an update is ready.
 */
#include "Updates/UpdateCopy.h"

namespace zorvi {

namespace UpdateCopy {

std::string_view required(Lang lang)
{
    return lang == Lang::ar ? "حدّث زورفي لتكمل الإملاء" : "Please update to keep dictating";
}

std::string_view updateButton(Lang lang)
{
    return lang == Lang::ar ? "حدّث" : "Update";
}

std::string_view restartNow(Lang lang)
{
    return lang == Lang::ar ? "أعد التشغيل الآن" : "Restart now";
}

} // namespace UpdateCopy

namespace VersionRow {

std::string text(std::string_view current, const UpdateStatus& status, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    std::string line = arabic ? "الإصدار " : "Version ";
    line += current;
    line += " \u00B7 ";
    // An empty optional means no update waits, so this one test both picks the wording and guards
    // the dereference below.
    if (const auto& version = status.readyVersion()) {
        line += arabic ? "تحديث " : "Update to ";
        line += *version;
        line += arabic ? " جاهز" : " ready";
    } else {
        line += arabic ? "محدّث" : "Up to date";
    }
    return line;
}

bool showsRestart(const UpdateStatus& status)
{
    return status.isReady();
}

} // namespace VersionRow

namespace MenuUpdateItem {

std::optional<std::string> title(const UpdateStatus& status, Lang lang)
{
    // No title tells the caller that there is no item to show, which an empty string would leave
    // unclear.
    if (!status.isReady())
        return std::nullopt;
    return std::string(
        lang == Lang::ar ? "التحديث جاهز \u2014 أعد التشغيل للإنهاء" : "Update ready \u2014 restart to finish");
}

} // namespace MenuUpdateItem

} // namespace zorvi

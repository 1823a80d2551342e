/*
 * Carries the logic layer's diagnostic lines into two Qt logging categories. Each public function
 * wraps its category in a Diagnostics whose callback converts the line from UTF-8 and picks the Qt
 * severity from its level.
 */
#include "QtSupport/AppLog.h"
#include "QtSupport/LocalText.h"

#include <QString>

namespace zorvi::app {

Q_LOGGING_CATEGORY(diagnosticsLog, "com.zorvi.app.diagnostics", QtInfoMsg)
Q_LOGGING_CATEGORY(updatesLog, "com.zorvi.app.updates", QtInfoMsg)

namespace AppLog {

namespace {

Diagnostics toCategory(const QLoggingCategory& (*category)())
{
    // Holds the category's accessor function, not its state, so each line asks the category anew
    // whether it is enabled.
    return Diagnostics([category](DiagnosticLevel level, std::string_view line) {
        const QString text = qtText(line);
        switch (level) {
        case DiagnosticLevel::info:
            qCInfo(category).noquote() << text;
            break;
        case DiagnosticLevel::error:
            // Errors go out one step lower, as warnings, which leaves critical to faults alone.
            qCWarning(category).noquote() << text;
            break;
        case DiagnosticLevel::fault:
            qCCritical(category).noquote() << text;
            break;
        }
    });
}

} // namespace

Diagnostics diagnostics()
{
    return toCategory(&diagnosticsLog);
}

Diagnostics updates()
{
    return toCategory(&updatesLog);
}

} // namespace AppLog

} // namespace zorvi::app

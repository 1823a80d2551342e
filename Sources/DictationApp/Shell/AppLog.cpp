/*
 * Sends each diagnostics line to one Qt logging category, with a fault logged as critical and an
 * error as a warning.
 */
#include "Shell/AppLog.h"

#include <QString>

namespace zorvi::app {

Q_LOGGING_CATEGORY(diagnosticsLog, "com.zorvi.app.diagnostics", QtInfoMsg)

namespace AppLog {

Diagnostics diagnostics()
{
    return Diagnostics([](DiagnosticLevel level, std::string_view line) {
        // A string_view need not end in a null character, so its length is passed along.
        const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        switch (level) {
        case DiagnosticLevel::info:
            qCInfo(diagnosticsLog).noquote() << text;
            break;
        case DiagnosticLevel::error:
            qCWarning(diagnosticsLog).noquote() << text;
            break;
        case DiagnosticLevel::fault:
            qCCritical(diagnosticsLog).noquote() << text;
            break;
        }
    });
}

} // namespace AppLog

} // namespace zorvi::app

#pragma once

#include "Support/Diagnostics.h"

#include <QLoggingCategory>

namespace zorvi::app {

Q_DECLARE_LOGGING_CATEGORY(diagnosticsLog)
Q_DECLARE_LOGGING_CATEGORY(updatesLog)

// The application's log: the logic layer's lines go to the category
// "com.zorvi.app.diagnostics" (standard error, or the journal when Qt writes there),
// failures as warnings and broken assumptions as critical.
namespace AppLog {

Diagnostics diagnostics();
// The update log: lines that begin "update:", in the category "com.zorvi.app.updates".
Diagnostics updates();

} // namespace AppLog

} // namespace zorvi::app

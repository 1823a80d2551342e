/*
 * Runs a blocking open-file dialog whose name filter follows the import kind, and returns the
 * picked path.
 */
#include "Adapters/Settings/ImportFileChooser.h"

#include "Interface/L10n.h"
#include "QtSupport/LocalText.h"

#include <QApplication>
#include <QFileDialog>

namespace zorvi::app {

std::optional<QString> ImportFileChooser::choose(ImportKind kind, Lang lang)
{
    // Any kind other than snippets gets the CSV filter, a newly added one included.
    const QString filter
        = kind == ImportKind::snippets ? QStringLiteral("JSON (*.json)") : QStringLiteral("CSV (*.csv *.txt *.tsv)");
    const QString path
        = QFileDialog::getOpenFileName(QApplication::activeWindow(), localText(K::importButton, lang), {}, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace zorvi::app

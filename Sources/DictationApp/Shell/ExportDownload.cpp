/*
 * Asks for a destination, fetches the export there in a coroutine and ends in one toast for
 * success or failure; a cancelled dialog ends silently.
 */
#include "Shell/ExportDownload.h"

#include "Adapters/Service/ProfileClient.h"

#include <QDir>
#include <QFileDialog>
#include <qcoro/qcorotask.h>

namespace zorvi::app {

namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references would dangle after the first suspension.
QCoro::Task<> downloadInto(
    std::shared_ptr<ProfileClient> client, QString destination, std::function<void(bool)> finished)
{
    bool saved = false;
    try {
        saved = co_await client->downloadExport(destination);
    } catch (...) {
        // An exception counts as a failed download, so finished still runs.
        saved = false;
    }
    finished(saved);
}

} // namespace

ExportDownload::ExportDownload(Ask ask, std::function<std::shared_ptr<ProfileClient>()> client, Toast toast)
    : m_ask(std::move(ask))
    , m_client(std::move(client))
    , m_toast(std::move(toast))
{ }

std::optional<QString> ExportDownload::askWithFileDialog()
{
    QFileDialog dialog(nullptr, QString(), QDir::home().filePath(QString::fromLatin1(proposedName)),
        QStringLiteral("Zip archive (*.zip)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets one: "data" becomes "data.zip".
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.selectFile(QString::fromLatin1(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void ExportDownload::start()
{
    const auto destination = m_ask();
    if (!destination || destination->isEmpty())
        return;
    const auto client = m_client();
    if (!client) {
        m_toast(K::exportDownloadFailed);
        return;
    }
    // The task is not kept: the coroutine runs on by itself and holds the client until it ends.
    downloadInto(client, *destination,
        m_alive.weakly([this](bool saved) { m_toast(saved ? K::exportSaved : K::exportDownloadFailed); }));
}

} // namespace zorvi::app

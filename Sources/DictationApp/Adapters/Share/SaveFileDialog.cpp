/*
 * Opens a save dialog without blocking and writes the bytes once the user accepts. The data waits
 * inside the handler of the dialog's `finished` signal, which calls `write` and then hands the
 * result to `done`; a cancel skips the write.
 */
#include "Adapters/Share/SaveFileDialog.h"
#include "QtSupport/LocalText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

namespace zorvi::app {

void SaveFileDialog::save(const std::string& suggestedName, Bytes data, std::function<void(Result)> done)
{
    auto* dialog = new QFileDialog(QApplication::activeWindow());
    // Qt deletes the dialog after it closes, so the raw pointer needs no other clean-up.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({QStringLiteral("image/png")});
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setDirectory(startFolder());
    dialog->selectFile(qtText(suggestedName));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, data = std::move(data), done](int result) {
        const QStringList chosen = dialog->selectedFiles();
        Result outcome = Result::cancelled;
        if (result == QDialog::Accepted && !chosen.isEmpty() && !chosen.front().isEmpty())
            outcome = write(chosen.front(), data);
        if (done)
            done(outcome);
    });
    dialog->open();
}

SaveFilePort::Result SaveFileDialog::write(const QString& path, const Bytes& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::failed;
    const auto size = static_cast<qint64>(data.size());
    // A short write counts as a failure: 600 bytes taken out of 1000 cancels the save.
    if (file.write(reinterpret_cast<const char*>(data.data()), size) != size) {
        file.cancelWriting();
        return Result::failed;
    }
    // Only the commit puts the temporary file in place of `path`, so saving can still fail here
    // after every byte was accepted.
    return file.commit() ? Result::saved : Result::failed;
}

QString SaveFileDialog::startFolder()
{
    // The location can be configured without the folder being on disk, so both are checked.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}

} // namespace zorvi::app

/*
 * Asks for a target path, writes the recording there and reports one of three outcomes. The whole
 * of save() is synchronous: the completion has run by the time it returns.
 */
#include "Adapters/History/AudioSaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

namespace zorvi {

namespace {

std::optional<QString> askWithFileDialog(const QString& proposedName, const QString& filter)
{
    QFileDialog dialog(nullptr, QString(), QDir::home().filePath(proposedName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is the text after the last dot, so "note.wav" gives "wav", which is added when
    // the user types a name without one.
    dialog.setDefaultSuffix(proposedName.section(QLatin1Char('.'), -1));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

AudioSaveDialog::AudioSaveDialog(Ask ask)
    : m_ask(ask ? std::move(ask) : Ask(askWithFileDialog))
{ }

QString AudioSaveDialog::filter(SavedAudioKind kind)
{
    return kind == SavedAudioKind::wav ? QStringLiteral("WAV audio (*.wav)") : QStringLiteral("MPEG-4 audio (*.m4a)");
}

bool AudioSaveDialog::writeAtomically(const QString& path, const Bytes& data)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so each early
    // return leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(data.size());
    // A short write counts as a failure, just like an error.
    if (file.write(reinterpret_cast<const char*>(data.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void AudioSaveDialog::save(const AudioSaveRequest& request, std::function<void(AudioSaveOutcome)> completion)
{
    const auto path = m_ask(QString::fromStdString(request.proposedName), filter(request.kind));
    // An empty path is treated as a cancelled dialog, not as a failed write.
    if (!path || path->isEmpty()) {
        completion(AudioSaveOutcome::cancelled);
        return;
    }
    completion(writeAtomically(*path, request.data) ? AudioSaveOutcome::saved : AudioSaveOutcome::failed);
}

} // namespace zorvi

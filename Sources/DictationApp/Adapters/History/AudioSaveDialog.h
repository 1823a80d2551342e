#pragma once

#include "HomeHistory/HistoryMediaPorts.h"

#include <QString>

#include <functional>
#include <optional>

namespace zorvi {

// Saves a recording where the user says: a save dialog that proposes the
// name and allows only the recording's kind, then one atomic write, so that a
// failed write never leaves half a file in place of an earlier one.
class AudioSaveDialog final : public AudioSavePort {
public:
    // Asks where to save: the proposed name and the name filter; none when cancelled.
    using Ask = std::function<std::optional<QString>(const QString& proposedName, const QString& filter)>;

    // By default a modal file dialog in the user's home folder.
    explicit AudioSaveDialog(Ask ask = {});

    void save(const AudioSaveRequest& request, std::function<void(AudioSaveOutcome)> completion) override;

    static QString filter(SavedAudioKind kind);
    // Writes the whole data or nothing.
    static bool writeAtomically(const QString& path, const Bytes& data);

private:
    Ask m_ask;
};

} // namespace zorvi

#pragma once

#include "Audio/SoundPlayerPort.h"

#include <QString>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>

class QSoundEffect;

namespace zorvi::app {

// Plays the interface sounds shipped in the "Sounds" folder ("<raw value>.wav").
// A missing file is silent and is looked for again at the next play; a sound
// played again while it still plays starts over. A sound is let go a moment
// after it ended: a loaded effect keeps its audio output, and in the running
// application such outputs were seen feeding themselves fifty times a second
// long after their sounds ended. Main thread only.
class BundledSoundPlayer final : public SoundPlayerPort {
public:
    // The folder beside the executable, else the source tree's Resources/Sounds.
    static QString defaultFolder();

    explicit BundledSoundPlayer(QString folder = defaultFolder());
    ~BundledSoundPlayer() override;

    // How long after its start a sound is checked for its end, and how long
    // one that never says it ended may keep its output.
    static constexpr std::chrono::milliseconds releaseCheck {2000};
    static constexpr std::chrono::milliseconds longestSound {10000};

    void play(UISound sound) override;

    // The loaded sound, for observers; null while none is loaded.
    const QSoundEffect* loaded(UISound sound) const;

private:
    struct Loaded {
        std::unique_ptr<QSoundEffect> effect;
        std::unique_ptr<QTimer> release;
        std::chrono::steady_clock::time_point started;
    };

    void releaseIfEnded(UISound sound);

    QString m_folder;
    std::map<UISound, Loaded> m_cache {};
};

} // namespace zorvi::app

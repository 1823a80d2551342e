#pragma once

#include "Audio/SoundPlayerPort.h"

#include <QString>
#include <map>
#include <memory>

class QSoundEffect;

namespace zorvi::app {

// Plays the interface sounds shipped in the "Sounds" folder ("<raw value>.wav").
// A missing file is silent and is looked for again at the next play; a sound
// played again while it still plays starts over. Main thread only.
class BundledSoundPlayer final : public SoundPlayerPort {
public:
    // The folder beside the executable, else the source tree's Resources/Sounds.
    static QString defaultFolder();

    explicit BundledSoundPlayer(QString folder = defaultFolder());
    ~BundledSoundPlayer() override;

    void play(UISound sound) override;

    // The loaded sound, for observers; null while none is loaded.
    const QSoundEffect* loaded(UISound sound) const;

private:
    QString m_folder;
    std::map<UISound, std::unique_ptr<QSoundEffect>> m_cache {};
};

} // namespace zorvi::app

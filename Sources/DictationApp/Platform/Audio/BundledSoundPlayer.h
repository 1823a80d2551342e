#pragma once

#include "Audio/SoundPlayerPort.h"

#include <QString>
#include <map>
#include <memory>
#include <string>

namespace zorvi::app {

class PulseConnection;
struct BundledSound;

// Plays the interface sounds shipped in the "Sounds" folder ("<raw value>.wav")
// from the sound server's sample cache, over the application's own connection:
// each sound is uploaded once and played on the default sink at full volume,
// so no output of ours lives between sounds, and a sink that goes, moves or
// sleeps meanwhile is the server's business alone. A missing or unreadable
// file is silent and is looked for again at the next play; a sound played
// again while it still plays starts over. Uploads and plays are sent without
// waiting for their answers; only a connection that was lost is made again
// first, as every request on it does. Main thread only.
class BundledSoundPlayer final : public SoundPlayerPort {
public:
    // The folder beside the executable, else the source tree's Resources/Sounds.
    static QString defaultFolder();

    explicit BundledSoundPlayer(std::shared_ptr<PulseConnection> connection, QString folder = defaultFolder());
    ~BundledSoundPlayer() override;
    BundledSoundPlayer(const BundledSoundPlayer&) = delete;
    BundledSoundPlayer& operator=(const BundledSoundPlayer&) = delete;

    void play(UISound sound) override;

    // The name the sound's sample has in the server's cache; empty while its file was not read.
    std::string sampleName(UISound sound) const;

private:
    struct Sample {
        std::string name;
        std::shared_ptr<const BundledSound> sound;
    };
    // What waits on the server; shared with the connection's loop thread under its lock.
    struct Requests;

    const Sample* sample(UISound sound);

    std::shared_ptr<PulseConnection> m_connection;
    QString m_folder;
    std::map<UISound, Sample> m_samples {};
    std::unique_ptr<Requests> m_requests;
};

} // namespace zorvi::app

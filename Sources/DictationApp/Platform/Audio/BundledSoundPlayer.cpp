#include "Platform/Audio/BundledSoundPlayer.h"
#include "QtSupport/LocalText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace zorvi::app {

QString BundledSoundPlayer::defaultFolder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("Sounds");
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(ZORVI_SOUNDS_DIR);
}

BundledSoundPlayer::BundledSoundPlayer(QString folder)
    : m_folder(std::move(folder))
{ }

BundledSoundPlayer::~BundledSoundPlayer() = default;

const QSoundEffect* BundledSoundPlayer::loaded(UISound sound) const
{
    const auto found = m_cache.find(sound);
    return found == m_cache.end() ? nullptr : found->second.effect.get();
}

void BundledSoundPlayer::play(UISound sound)
{
    auto found = m_cache.find(sound);
    // A file that could not be decoded is forgotten, so that a repaired one is read again.
    if (found != m_cache.end() && found->second.effect->status() == QSoundEffect::Error) {
        m_cache.erase(found);
        found = m_cache.end();
    }
    if (found == m_cache.end()) {
        const std::string_view name = toRaw(sound);
        const QString path = QDir(m_folder).filePath(qtText(name) + ".wav");
        if (!QFileInfo(path).isReadable())
            return;
        Loaded loaded {std::make_unique<QSoundEffect>(), std::make_unique<QTimer>(), {}};
        loaded.effect->setSource(QUrl::fromLocalFile(path));
        loaded.release->setSingleShot(true);
        loaded.release->setInterval(releaseCheck);
        QObject::connect(loaded.release.get(), &QTimer::timeout, [this, sound] { releaseIfEnded(sound); });
        found = m_cache.emplace(sound, std::move(loaded)).first;
    }
    Loaded& loaded = found->second;
    loaded.effect->stop();
    loaded.effect->play();
    loaded.started = std::chrono::steady_clock::now();
    loaded.release->start();
}

void BundledSoundPlayer::releaseIfEnded(UISound sound)
{
    const auto found = m_cache.find(sound);
    if (found == m_cache.end())
        return;
    Loaded& loaded = found->second;
    // Qt's output does not always report the end of a short sound: one still
    // "playing" long after any interface sound could is let go all the same.
    if (loaded.effect->isPlaying() && std::chrono::steady_clock::now() - loaded.started < longestSound) {
        loaded.release->start();
        return;
    }
    // Ended from its own timer's signal: the timer goes once control is back in the event loop.
    loaded.release.release()->deleteLater();
    m_cache.erase(found);
}

} // namespace zorvi::app

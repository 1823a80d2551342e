#include "Platform/Audio/BundledSoundPlayer.h"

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
    return found == m_cache.end() ? nullptr : found->second.get();
}

void BundledSoundPlayer::play(UISound sound)
{
    auto found = m_cache.find(sound);
    // A file that could not be decoded is forgotten, so that a repaired one is read again.
    if (found != m_cache.end() && found->second->status() == QSoundEffect::Error) {
        m_cache.erase(found);
        found = m_cache.end();
    }
    if (found == m_cache.end()) {
        const std::string_view name = toRaw(sound);
        const QString path
            = QDir(m_folder).filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".wav");
        if (!QFileInfo(path).isReadable())
            return;
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
        found = m_cache.emplace(sound, std::move(effect)).first;
    }
    found->second->stop();
    found->second->play();
}

} // namespace zorvi::app

/*
 * Finds the character folder, decodes its manifest in the constructor, then serves frames by name
 * through a cache. The chosen folder is the base of the manifest path and of each frame path. A
 * failure comes back as an empty value: no folder, the fallback manifest or a null image.
 */
#include "IndicatorPanel/Look/CharacterFrames.h"

#include "QtSupport/AppLog.h"
#include "QtSupport/LocalFile.h"
#include "QtSupport/OwnPng.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvi::app {

namespace {

constexpr qint64 largestManifest = 1024 * 1024;

QString characterFolderCandidate()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Character"));
    // A plain file of that name doesn't count and falls through to the path compiled in.
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(ZORVI_CHARACTER_DIR);
}

std::optional<CharacterManifest> readManifest(const QString& root)
{
    const std::optional<QByteArray> bytes = LocalFile::read(
        QDir(root).filePath(QStringLiteral("manifest.json")), static_cast<std::size_t>(largestManifest));
    if (!bytes)
        return std::nullopt;
    // The view borrows `bytes`, which is freed on return, so the decoded manifest must not point
    // into it.
    return CharacterManifest::decode(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

} // namespace

std::optional<QString> CharacterFrames::locate()
{
    const QString folder = characterFolderCandidate();
    if (!QFileInfo(QDir(folder).filePath(QStringLiteral("manifest.json"))).isFile())
        return std::nullopt;
    return folder;
}

CharacterFrames& CharacterFrames::shared()
{
    // The search runs once: a folder that appears later goes unnoticed until restart.
    static CharacterFrames frames(locate(), AppLog::diagnostics());
    return frames;
}

CharacterFrames::CharacterFrames(std::optional<QString> root, Diagnostics diagnostics)
    : m_root(std::move(root))
    , m_manifest(CharacterManifest::fallback())
{
    if (m_root) {
        if (std::optional<CharacterManifest> decoded = readManifest(*m_root))
            m_manifest = std::move(*decoded);
    }
    // A manifest that decodes but lists no listening frames is logged too, yet stays in use.
    if (!m_root || m_manifest.listening.empty())
        diagnostics.log("indicator: character frames missing");
}

QImage CharacterFrames::image(const std::string& name, bool hiDPI)
{
    if (!m_root || name.empty())
        return {};
    // Serves as both cache key and relative path, so the same name at two densities gets two
    // entries.
    const QString key = (hiDPI ? QStringLiteral("icon144/") : QStringLiteral("icon72/")) + QString::fromStdString(name);
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd())
        return *found;
    QImage loaded = OwnPng::read(QDir(*m_root).filePath(key));
    if (loaded.isNull())
        return {};
    // Drawn many times a second: kept in the painter's fastest format.
    loaded = loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_cache.insert(key, loaded);
    return loaded;
}

} // namespace zorvi::app

#pragma once

#include "Character/CharacterManifest.h"
#include "Support/Diagnostics.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <optional>
#include <string>

namespace zorvi::app {

// The character's frame images: the manifest of the "Character" folder,
// decoded once, and each frame opened from "icon72/" or "icon144/" on first
// use and kept for the life of the process (the indicator may ask for a new
// frame 60 times a second). A missing folder or an unusable manifest leaves
// the default manifest, which names no frames, and one diagnostic line.
// Main thread only.
class CharacterFrames {
public:
    // The folder beside the executable (an installed layout), else the
    // source tree's; nothing when the chosen folder has no "manifest.json".
    static std::optional<QString> locate();
    // The process's one instance, made from `locate()` on first use.
    static CharacterFrames& shared();

    explicit CharacterFrames(std::optional<QString> root, Diagnostics diagnostics = Diagnostics::standardError());
    CharacterFrames(const CharacterFrames&) = delete;
    CharacterFrames& operator=(const CharacterFrames&) = delete;

    const CharacterManifest& manifest() const { return m_manifest; }
    const std::optional<QString>& root() const { return m_root; }

    // The frame for a standard or a high-density display; a null image for
    // an empty name, without a folder, or when the file cannot be opened (the
    // next request tries the file again).
    QImage image(const std::string& name, bool hiDPI);
    // How many images are kept.
    qsizetype cached() const { return m_cache.size(); }

private:
    std::optional<QString> m_root;
    CharacterManifest m_manifest;
    QHash<QString, QImage> m_cache;
};

} // namespace zorvi::app

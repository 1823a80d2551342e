/*
 * Turns an application id into an icon file in three lookups: the desktop entry, its Icon value,
 * then an image in the themes or pixmaps folders. The folder lists are gathered beforehand in one
 * structure, and their order is the priority, as each lookup returns its first hit. A lookup that
 * finds nothing answers with an empty optional.
 */
#include "Platform/System/AppIconFiles.h"

#include "Output/DesktopEntryText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <unordered_set>

namespace zorvi::AppIconFiles {

namespace {

// Desktop files and theme indexes are a few kilobytes; a huge one is no one's.
constexpr qint64 largestTextFile = 1 << 20;
// A session names a handful of data folders; one that names thousands has
// every lookup look into the first of them only.
constexpr std::size_t maxDataFolders = 64;

// Reads a whole file, or nothing when it is missing, cannot be opened or is larger than 1 MiB (1
// << 20 bytes); a file of exactly that size is still read.
std::optional<std::string> iconTextFile(const QString& path)
{
    // Regular files only: a pipe named like a desktop file must not hold the lookup.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestTextFile)
        return std::nullopt;
    return file.readAll().toStdString();
}

// Lists the data folders by priority: the user's own, the user's Flatpak exports, the system
// folders in their given order, then the system's Flatpak exports.
std::vector<std::string> dataFolders()
{
    std::vector<std::string> folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    folders.push_back(home.toStdString());
    // Flatpak adds its exports to XDG_DATA_DIRS only in sessions started after it was installed.
    folders.push_back((home + QStringLiteral("/flatpak/exports/share")).toStdString());
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts))
        folders.push_back(dir.toStdString());
    folders.emplace_back("/var/lib/flatpak/exports/share");
    std::vector<std::string> unique;
    std::unordered_set<std::string> seen;
    for (auto& folder : folders) {
        if (unique.size() == maxDataFolders)
            break;
        // The first mention of a folder keeps its place and later repeats are dropped without
        // counting towards the limit. The set holds its own copy, so moving the string out
        // afterwards is harmless.
        if (seen.insert(folder).second)
            unique.push_back(std::move(folder));
    }
    return unique;
}

// Adds a theme and then, depth first, the themes it inherits. If A inherits B and C, and B
// inherits D, the order is A, B, D, C.
void addTheme(std::vector<std::string>& themes, const std::string& theme, const std::vector<std::string>& bases)
{
    // A theme already listed is not entered again, which ends inheritance cycles. The list stops
    // growing at nine names, which also bounds the recursion.
    if (theme.empty() || std::find(themes.begin(), themes.end(), theme) != themes.end() || themes.size() > 8)
        return;
    // Listed before its parents are read, both to come ahead of them and to be found by the cycle
    // check. It stays listed even if no index is found.
    themes.push_back(theme);
    for (const auto& base : bases) {
        const auto index = iconTextFile(QString::fromStdString(base + "/" + theme + "/index.theme"));
        if (!index)
            continue;
        // The index's group is [Icon Theme]; its Inherits line lists the parents.
        std::string parents;
        for (const QString& line : QString::fromStdString(*index).split(u'\n')) {
            if (line.startsWith(QStringLiteral("Inherits="))) {
                // 9 is the length of "Inherits=", so only the comma-separated names remain.
                parents = line.mid(9).toStdString();
                break;
            }
        }
        for (const QString& parent : QString::fromStdString(parents).split(u',', Qt::SkipEmptyParts))
            addTheme(themes, parent.trimmed().toStdString(), bases);
        // Only the first base folder with a readable index decides the parents; the same theme's
        // index in later bases is not consulted.
        return;
    }
}

} // namespace

std::vector<std::string> applicationFolders()
{
    std::vector<std::string> folders;
    for (const auto& folder : dataFolders())
        folders.push_back(folder + "/applications");
    return folders;
}

Places places(const std::vector<std::string>& themeSearchPaths, const std::string& themeName)
{
    Places found;
    const std::vector<std::string> data = dataFolders();
    found.applications = applicationFolders();
    // The home folder's .icons goes first, so icons there win over the same theme's icons in the
    // data folders.
    found.iconBases.push_back(QDir::homePath().toStdString() + "/.icons");
    for (const auto& folder : data)
        found.iconBases.push_back(folder + "/icons");
    // The toolkit's search paths often repeat the folders above; repeats are skipped so that no
    // folder is searched twice.
    for (const auto& path : themeSearchPaths)
        if (std::find(found.iconBases.begin(), found.iconBases.end(), path) == found.iconBases.end())
            found.iconBases.push_back(path);
    addTheme(found.themes, themeName, found.iconBases);
    // Does nothing when the theme's inheritance has already brought hicolor in.
    addTheme(found.themes, "hicolor", found.iconBases);
    for (const auto& folder : data)
        found.pixmaps.push_back(folder + "/pixmaps");
    return found;
}

std::optional<std::string> desktopFile(const std::string& appId, const Places& places)
{
    // An id names a file, never a path.
    if (appId.empty() || appId.find('/') != std::string::npos || appId.starts_with('.'))
        return std::nullopt;
    for (const auto& folder : places.applications) {
        const std::string path = folder + "/" + appId + ".desktop";
        if (QFileInfo(QString::fromStdString(path)).isFile())
            return path;
    }
    return std::nullopt;
}

std::optional<std::string> iconName(const std::string& desktopFilePath)
{
    const auto contents = iconTextFile(QString::fromStdString(desktopFilePath));
    if (!contents)
        return std::nullopt;
    // A missing or empty Icon value both count as no icon, so callers never receive an empty name.
    auto icon = DesktopEntryText::value(*contents, "Icon");
    if (!icon || icon->empty())
        return std::nullopt;
    return icon;
}

std::optional<std::string> iconFile(const std::string& iconName, const Places& places)
{
    if (iconName.empty())
        return std::nullopt;
    if (iconName.starts_with('/'))
        return QFileInfo(QString::fromStdString(iconName)).isFile() ? std::optional(iconName) : std::nullopt;
    // A theme icon is a bare name; one with a slash inside could lead out of the theme folders.
    if (iconName.find('/') != std::string::npos)
        return std::nullopt;
    // Near the tile's 44 pixels first, then larger (scaled down well), then smaller.
    static const char* const sizes[]
        = {"48x48", "64x64", "scalable", "96x96", "128x128", "256x256", "512x512", "32x32", "24x24", "22x22", "16x16"};
    static const char* const extensions[] = {".png", ".svg"};
    // Theme comes before base folder, and base folder before size: a 16x16 icon in the first theme
    // is chosen over a 48x48 one in the next.
    for (const auto& theme : places.themes) {
        for (const auto& base : places.iconBases) {
            const std::string root = base + "/" + theme + "/";
            // One check here saves 22 file lookups (11 sizes with 2 extensions) for a theme this
            // base does not have.
            if (!QFileInfo(QString::fromStdString(root)).isDir())
                continue;
            for (const char* size : sizes) {
                for (const char* extension : extensions) {
                    const std::string path = root + size + "/apps/" + iconName + extension;
                    if (QFileInfo(QString::fromStdString(path)).isFile())
                        return path;
                }
            }
        }
    }
    // Loose icons are tried only once every theme has failed, and only here is the .xpm format
    // accepted.
    for (const auto& folder : places.pixmaps) {
        for (const char* extension : {".png", ".svg", ".xpm"}) {
            const std::string path = folder + "/" + iconName + extension;
            if (QFileInfo(QString::fromStdString(path)).isFile())
                return path;
        }
    }
    return std::nullopt;
}

} // namespace zorvi::AppIconFiles

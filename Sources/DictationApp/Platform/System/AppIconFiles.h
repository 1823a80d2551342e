#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Where an application's icon lies on this desktop, found from its
// desktop-file id: its desktop entry's Icon key, then that name in the icon
// themes (the user's theme, what it inherits, then hicolor) or the pixmaps
// folders. Plain file lookups, safe on any thread.
namespace AppIconFiles {

// The folders to search, read once on the main thread from the desktop's
// settings and handed to the lookup.
struct Places {
    // "applications" folders, most important first, Flatpak's exports included.
    std::vector<std::string> applications;
    // Icon theme base folders ("~/.local/share/icons", "/usr/share/icons", …).
    std::vector<std::string> iconBases;
    // Theme names to try, in order.
    std::vector<std::string> themes;
    // Folders of loose icons ("/usr/share/pixmaps").
    std::vector<std::string> pixmaps;
};

// The XDG data folders of this session, with the user's and the system's
// Flatpak exports, and the given theme (followed by what its index inherits
// and by hicolor).
Places places(const std::vector<std::string>& themeSearchPaths, const std::string& themeName);

// The "applications" folders of this session's XDG data folders, Flatpak's
// exports included, most important first; the first 64 data folders only.
std::vector<std::string> applicationFolders();

// The entry "<id>.desktop" in the first applications folder that has it.
std::optional<std::string> desktopFile(const std::string& appId, const Places& places);
// The entry's Icon value: a theme icon name or an absolute path.
std::optional<std::string> iconName(const std::string& desktopFilePath);
// The image file of an icon name (an absolute path is taken as it is), the
// sizes nearest a small tile first.
std::optional<std::string> iconFile(const std::string& iconName, const Places& places);

} // namespace AppIconFiles

} // namespace zorvi

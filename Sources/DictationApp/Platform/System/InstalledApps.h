#pragma once

#include <string>
#include <vector>

namespace zorvi {

class DesktopEntries;

// The applications installed on this desktop that a user can pick from a
// list: the desktop entries of the XDG data folders that show themselves.
namespace InstalledApps {

struct App {
    // The desktop-file id ("org.gnome.TextEditor"), by which styles name it.
    std::string id;
    // The entry's Name.
    std::string name;
    bool operator==(const App&) const = default;
};

// The listed applications among these entries, sorted by name without regard
// to case, then by id.
std::vector<App> of(const DesktopEntries& entries);
// Of the entries of these "applications" folders, most important first: an
// entry hides one of the same id in a later folder, also when it is itself hidden.
std::vector<App> inFolders(const std::vector<std::string>& folders);

} // namespace InstalledApps

} // namespace zorvi

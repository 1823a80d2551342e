#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The installed applications' desktop files, by which a window is named with
// its desktop-file id ("org.gnome.TextEditor") rather than its window class,
// and the styles page lists what a user can pick. A read is bounded: a session
// may name thousands of data folders and entries, and then only the first
// ones count.
class DesktopEntries {
public:
    struct Limits {
        // "applications" folders looked into, most important first.
        std::size_t folders {64};
        // Desktop files read, over all folders.
        std::size_t entries {4000};
        // The read stops with what it has once this has passed.
        std::chrono::milliseconds time {2000};
    };

    struct Entry {
        std::string id;
        // The entry's Name; empty without one.
        std::string name;
        // Whether a user would pick it from a list of the installed applications.
        bool listed {false};
    };

    // The "applications" folders of this session's XDG data folders, Flatpak's
    // exports included, most important first.
    static std::vector<std::string> sessionFolders();

    // An entry in an earlier folder hides one of the same id.
    explicit DesktopEntries(const std::vector<std::string>& folders, Limits limits);
    explicit DesktopEntries(const std::vector<std::string>& folders)
        : DesktopEntries(folders, Limits {})
    { }

    // The id of the entry whose StartupWMClass is the class or instance name;
    // else of the entry named after one of them; else of the one whose
    // reverse-domain id ends in one ("org.xfce.mousepad" for "Mousepad"); else
    // of the one whose command is the instance. All compared without case.
    std::optional<std::string> idFor(std::string_view className, std::string_view instanceName) const;

    const std::vector<Entry>& entries() const { return m_entries; }
    // How many folders and desktop files this read looked at.
    std::size_t foldersRead() const { return m_foldersRead; }
    std::size_t entriesRead() const { return m_entriesRead; }

private:
    // Folded once here: every dictation's start names its window, on two threads.
    struct Names {
        std::string id;
        std::string lastPart;
        std::string startupClass;
        std::string command;
    };
    std::vector<Entry> m_entries {};
    std::vector<Names> m_names {};
    std::size_t m_foldersRead {0};
    std::size_t m_entriesRead {0};
};

} // namespace zorvi

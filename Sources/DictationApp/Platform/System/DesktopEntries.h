#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The installed applications' desktop files, by which a window is named with
// its desktop-file id ("org.gnome.TextEditor") rather than its window class.
class DesktopEntries {
public:
    // The desktop-file folders of the XDG base directories, most important first.
    static DesktopEntries installed();
    explicit DesktopEntries(std::vector<std::string> folders);

    // The id of the entry whose StartupWMClass is the class or instance name,
    // else of the entry named after one of them (compared without case).
    std::optional<std::string> idFor(std::string_view className, std::string_view instanceName) const;

private:
    // Folded once here: every dictation's start names its window, on two threads.
    struct Entry {
        std::string id;
        std::string foldedId;
        std::string foldedClass;
    };
    std::vector<Entry> m_entries {};
};

} // namespace zorvi

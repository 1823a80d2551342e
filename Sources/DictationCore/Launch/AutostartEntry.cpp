#include "Launch/AutostartEntry.h"

#include "Output/DesktopEntryText.h"

namespace zorvi::AutostartEntry {

namespace {

// The Exec key's quoting: reserved characters force double quotes, inside
// which '"', '`', '$' and '\' take a backslash; the file's own string escaping
// then doubles every backslash.
std::string execArgument(std::string_view path)
{
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`=%";
    if (path.find_first_of(reserved) == std::string_view::npos)
        return std::string(path);
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '%') {
            quoted += "%%";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string contents(std::string_view executable)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zorvi\n"
           "Comment=Voice dictation into any application\n"
           "Exec="
        + execArgument(executable)
        + "\n"
          "Icon=zorvi\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
}

bool isEnabled(const std::optional<std::string>& fileContents)
{
    return fileContents && !DesktopEntryText::hidden(*fileContents);
}

} // namespace zorvi::AutostartEntry

#include "Output/DesktopEntryText.h"

#include "Text/Unicode.h"

namespace zorvi::DesktopEntryText {

std::string startupClass(std::string_view contents)
{
    constexpr std::string_view key = "StartupWMClass=";
    bool inMainGroup = false;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const std::string line = Unicode::trimWhitespaceAndNewlines(contents.substr(0, end));
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        if (line.starts_with('['))
            inMainGroup = line == "[Desktop Entry]";
        else if (inMainGroup && line.starts_with(key))
            return Unicode::trimWhitespaceAndNewlines(std::string_view(line).substr(key.size()));
    }
    return {};
}

} // namespace zorvi::DesktopEntryText

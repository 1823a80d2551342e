/*
 * Looks up one key at a time in the main group, line by line, and answers the other questions
 * through that lookup. Each call scans the text again from its start.
 */
#include "Output/DesktopEntryText.h"

#include "Text/Unicode.h"

namespace zorvi::DesktopEntryText {

std::optional<std::string> value(std::string_view contents, std::string_view key)
{
    bool inMainGroup = false;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const std::string line = Unicode::trimWhitespaceAndNewlines(contents.substr(0, end));
        // The last line may lack a newline; npos + 1 would wrap to 0 and the loop would never end.
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || !line.starts_with(key))
            continue;
        // "Key=value" and "Key = value" both name the key; "KeyOther=" does not.
        const std::string rest = Unicode::trimWhitespaceAndNewlines(std::string_view(line).substr(key.size()));
        // For the key "Name", the line "Name[ar]=x" leaves "[ar]=x", so the scan goes on.
        if (rest.starts_with('='))
            return Unicode::trimWhitespaceAndNewlines(std::string_view(rest).substr(1));
    }
    return std::nullopt;
}

std::string startupClass(std::string_view contents)
{
    return value(contents, "StartupWMClass").value_or(std::string());
}

bool hidden(std::string_view contents)
{
    // A missing key compares unequal to "true", so it counts as not hidden.
    return value(contents, "Hidden") == "true";
}

bool listsApplication(std::string_view contents)
{
    const std::optional<std::string> name = value(contents, "Name");
    return value(contents, "Type") == "Application" && name && !name->empty() && !hidden(contents)
        && value(contents, "NoDisplay") != "true";
}

} // namespace zorvi::DesktopEntryText

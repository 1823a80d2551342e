#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// Styled text as a rich-text editor holds it: spans of text, each with its own
// named attributes. The editor view maps its own format properties to these
// names; the core reads and writes only the names it knows.
struct AttributedString {
    // A link given as an address object rather than as text.
    struct Url {
        std::string absolute;
        bool operator==(const Url&) const = default;
    };
    using Value = std::variant<bool, std::int64_t, std::string, Url>;
    using Attributes = std::map<std::string, Value>;

    struct Span {
        std::string text;
        Attributes attributes {};
        bool operator==(const Span&) const = default;
    };

    std::vector<Span> spans;

    // Adds text with its attributes; empty text adds nothing.
    void append(std::string text, Attributes attributes = {});
    // The text of every span, joined.
    std::string string() const;

    bool operator==(const AttributedString&) const = default;
};

} // namespace zorvi

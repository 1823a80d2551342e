#pragma once

#include <string>
#include <variant>

namespace zorvi {

// The tools of the snippet editor's toolbar; applying one to the text is the rich-text view's business.
struct RichLinkTool {
    std::string address;
    bool operator==(const RichLinkTool&) const = default;
};
struct RichBoldTool {
    bool operator==(const RichBoldTool&) const = default;
};
struct RichItalicTool {
    bool operator==(const RichItalicTool&) const = default;
};
struct RichListTool {
    bool operator==(const RichListTool&) const = default;
};
using RichTool = std::variant<RichLinkTool, RichBoldTool, RichItalicTool, RichListTool>;

} // namespace zorvi

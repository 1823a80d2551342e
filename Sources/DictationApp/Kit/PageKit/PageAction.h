#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace zorvi::app {

// One button in a page's header, in the order the page lists them.
struct PageAction {
    enum class Kind { primary, secondary };

    QString title;
    // The design symbol before the title ("plus"); none = the title alone.
    std::optional<std::string> systemImage {};
    Kind kind {Kind::secondary};
    std::function<void()> action {};
};

} // namespace zorvi::app

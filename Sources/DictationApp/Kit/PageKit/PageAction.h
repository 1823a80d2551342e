#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "QtSupport/LocalText.h"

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

    // The "Import" button of a page that previews a file of its own kind.
    static PageAction importFile(Lang lang, std::function<void()> choose)
    {
        return PageAction {
            .title = localText(K::importButton, lang),
            .systemImage = "square.and.arrow.down",
            .kind = Kind::secondary,
            .action = std::move(choose),
        };
    }
};

} // namespace zorvi::app

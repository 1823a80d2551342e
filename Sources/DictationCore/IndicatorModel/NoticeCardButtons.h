#pragma once

#include "Interface/Lang.h"
#include "Notices/NoticeAction.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

class Notice;

// The buttons of a notice card, in the order they are shown: the software
// update first on the update card, then one per action of the notice. Only the
// first button can be primary, and never on the "still writing" card.
struct NoticeCardButton {
    // None for the update button.
    std::optional<NoticeAction> action;
    std::string title;
    bool primary {false};

    bool isUpdate() const { return !action.has_value(); }
    bool operator==(const NoticeCardButton&) const = default;
};

namespace NoticeCardButtons {

std::vector<NoticeCardButton> of(const Notice& notice, Lang lang);

} // namespace NoticeCardButtons

} // namespace zorvi

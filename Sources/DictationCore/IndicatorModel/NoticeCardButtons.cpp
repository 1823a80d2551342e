/*
 * Assembles a card's buttons in display order; a button becomes primary by being added to an empty
 * list.
 */
#include "IndicatorModel/NoticeCardButtons.h"

#include "Interface/NoticeCopy.h"
#include "Notices/Notice.h"

namespace zorvi::NoticeCardButtons {

std::vector<NoticeCardButton> of(const Notice& notice, Lang lang)
{
    std::vector<NoticeCardButton> buttons;
    if (notice.kind() == NoticeKind::updateRequired)
        buttons.push_back({std::nullopt, lang == Lang::ar ? "حدّث" : "Update", true});
    for (const NoticeAction action : notice.actions()) {
        // On the update card the list already holds the update button, so no action is primary
        // there.
        const bool primary = buttons.empty() && notice.kind() != NoticeKind::stillWriting;
        buttons.push_back({action, std::string(NoticeCopy::action(action, lang)), primary});
    }
    return buttons;
}

} // namespace zorvi::NoticeCardButtons

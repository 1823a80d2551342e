/*
 * Builds the status-bar menu as a flat list, top to bottom, from a snapshot of the application's
 * state. Optional groups bring their own separator along, so leaving one out never puts two
 * separators next to each other.
 */
#include "Menus/AppMenu.h"

namespace zorvi::AppMenu {

std::vector<AppMenuRow> rows(const Inputs& inputs)
{
    using Kind = AppMenuRow::Kind;
    std::vector<AppMenuRow> out;
    const auto add = [&out](Kind kind) { out.push_back(AppMenuRow::of(kind)); };
    if (inputs.updateReady) {
        add(Kind::update);
        add(Kind::separator);
    }
    add(Kind::status);
    // Tests whether a count is present, not its value: a count of 0 still gets its row.
    if (inputs.wordsDictated)
        out.push_back(AppMenuRow::wordsDictated(*inputs.wordsDictated));
    add(Kind::separator);
    add(Kind::openZorvi);
    out.push_back(AppMenuRow::pasteLast(inputs.canPasteLast));
    out.push_back(AppMenuRow::copyLast(inputs.canPasteLast));
    if (inputs.hasMicrophone)
        add(Kind::microphone);
    for (Kind kind :
        {Kind::separator, Kind::shortcuts, Kind::helpCenter, Kind::shareFeedback, Kind::talkToSupport, Kind::separator})
        add(kind);
    // An account in neither state adds no rows and no separator.
    if (const auto* signedIn = std::get_if<AppMenuAccount::SignedIn>(&inputs.account.value)) {
        out.push_back(AppMenuRow::signedInAs(signedIn->email));
        add(Kind::signOut);
        add(Kind::separator);
    } else if (std::holds_alternative<AppMenuAccount::SignedOut>(inputs.account.value)) {
        add(Kind::signIn);
        add(Kind::separator);
    }
    out.push_back(AppMenuRow::startAtLogin(inputs.startAtLogin));
    add(Kind::separator);
    add(Kind::quit);
    return out;
}

} // namespace zorvi::AppMenu

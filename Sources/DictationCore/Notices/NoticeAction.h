/*
 * Lists the buttons of notice cards and ties each to its raw string.
 */
#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The buttons a notice card can offer.
enum class NoticeAction {
    // Offered by several kinds of notice, such as `transcriptCancelled` and `hiddenForAnHour`, so
    // the button alone does not tell what to undo.
    undo,
    openHistory,
    cancel,
    selectMicrophone,
    recoverText,
    great,
    disable,
    insert,
    switchMicrophone,
    dontSwitch,
    download,
    share,
    addToLinkedIn,
};

// Written by hand apart from the enum, so a new button needs a row here too.
template <>
inline constexpr auto rawTable<NoticeAction> = std::to_array<RawPair<NoticeAction>>({
    {NoticeAction::undo, "undo"},
    {NoticeAction::openHistory, "openHistory"},
    {NoticeAction::cancel, "cancel"},
    {NoticeAction::selectMicrophone, "selectMicrophone"},
    {NoticeAction::recoverText, "recoverText"},
    {NoticeAction::great, "great"},
    {NoticeAction::disable, "disable"},
    {NoticeAction::insert, "insert"},
    {NoticeAction::switchMicrophone, "switchMicrophone"},
    {NoticeAction::dontSwitch, "dontSwitch"},
    {NoticeAction::download, "download"},
    {NoticeAction::share, "share"},
    {NoticeAction::addToLinkedIn, "addToLinkedIn"},
});

} // namespace zorvi

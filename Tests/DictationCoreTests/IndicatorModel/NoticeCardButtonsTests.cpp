/*
 * Checks which buttons each of several notice kinds puts on its card, their order, language and
 * primary flag. Expected action titles come from the shared copy through actionTitle, so rewording
 * an action does not break these tests.
 */
#include "IndicatorModel/NoticeCardButtons.h"

#include "Interface/NoticeCopy.h"
#include "Notices/Notice.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

std::string actionTitle(NoticeAction action, Lang lang)
{
    return std::string(NoticeCopy::action(action, lang));
}

TEST(NoticeCardButtons, PutsTheUpdateFirstAndOnlyTheFirstButtonIsPrimary)
{
    // The update button carries no NoticeAction, so its title is written out here instead of
    // looked up.
    EXPECT_EQ(NoticeCardButtons::of(NoticeKind::updateRequired, Lang::en),
        (std::vector<NoticeCardButton> {{std::nullopt, "Update", true}}));
    EXPECT_EQ(NoticeCardButtons::of(NoticeKind::updateRequired, Lang::ar).front().title, "حدّث");

    EXPECT_EQ(NoticeCardButtons::of(NoticeKind::recoverCancelled, Lang::en),
        (std::vector<NoticeCardButton> {
            {NoticeAction::undo, actionTitle(NoticeAction::undo, Lang::en), true},
            {NoticeAction::openHistory, actionTitle(NoticeAction::openHistory, Lang::en), false},
        }));
    // "Still writing" offers its cancel as a quiet button.
    EXPECT_EQ(NoticeCardButtons::of(NoticeKind::stillWriting, Lang::ar),
        (std::vector<NoticeCardButton> {{NoticeAction::cancel, actionTitle(NoticeAction::cancel, Lang::ar), false}}));
    // A kind can have no buttons at all, so front() needs a check first.
    EXPECT_TRUE(NoticeCardButtons::of(NoticeKind::cancelled, Lang::en).empty());
}

} // namespace
} // namespace zorvi

/*
 * Checks what a Notice reports about itself: equality, actions, seconds, sound, protection and
 * payload. A notice is a kind plus, for some kinds, a payload. The kind settles its protection and
 * sound, while the actions and seconds of a milestone also depend on which milestone it is. The
 * queue builds on these answers: it compares whole notices to refuse repeats and shows protected
 * ones first.
 */
#include "Notices/Notice.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using enum NoticeAction;

TEST(Notice, PayloadTakesPartInEquality)
{
    EXPECT_NE(Notice::switchMicrophone("USB Mic"), Notice::switchMicrophone("Headset"));
    EXPECT_EQ(Notice::dontTap("Right Alt"), Notice::dontTap("Right Alt"));
    EXPECT_NE(Notice::learningWorks("Notes"), Notice::learningUnavailable("Notes"));
    // A milestone given 20 for last30() differs from the same milestone given none.
    EXPECT_NE(Notice::milestone({MilestoneKind::words, 1000}, 20), Notice::milestone({MilestoneKind::words, 1000}));
    EXPECT_EQ(Notice(NoticeKind::cancelled), Notice(NoticeKind::cancelled));
    EXPECT_NE(Notice(NoticeKind::cancelled), Notice(NoticeKind::cancelledByShortcut));
}

TEST(Notice, ActionsAndSecondsPerCase)
{
    struct Case {
        Notice notice;
        std::vector<NoticeAction> actions;
        std::optional<double> seconds;
    };
    // The order of the actions counts, since whole vectors are compared. For the milestone kind
    // the payload decides: topUser has two actions and 10 seconds, words and streak have one and
    // 6. Both rows that offer insert have 30 seconds, and no row without actions has a time.
    const Case cases[] = {
        {Notice::switchMicrophone("USB Mic"), {switchMicrophone, dontSwitch}, 8},
        {Notice::milestone({MilestoneKind::topUser, 202505}), {addToLinkedIn, share}, 10},
        {Notice::milestone({MilestoneKind::words, 1000}, 12), {share}, 6},
        {Notice::milestone({MilestoneKind::streak, 7}), {share}, 6},
        {NoticeKind::recoverCancelled, {undo, openHistory}, 8},
        {NoticeKind::transcriptCancelled, {undo}, 3},
        {NoticeKind::stillWriting, {cancel}, std::nullopt},
        {NoticeKind::noAudio, {selectMicrophone}, std::nullopt},
        {NoticeKind::limitReachedRecover, {recoverText}, 10},
        {NoticeKind::pressEnterPrompt, {great, disable}, 10},
        {NoticeKind::hiddenForAnHour, {undo}, 6},
        {NoticeKind::micDisconnected, {insert}, 30},
        {NoticeKind::selectedUnavailable, {selectMicrophone}, std::nullopt},
        {NoticeKind::micMuted, {selectMicrophone}, std::nullopt},
        {NoticeKind::micUnavailable, {selectMicrophone}, std::nullopt},
        {NoticeKind::micTimeout, {selectMicrophone}, std::nullopt},
        {NoticeKind::micLidClosed, {selectMicrophone}, std::nullopt},
        {NoticeKind::micError, {insert, selectMicrophone}, 30},
        {NoticeKind::exportReady, {download}, std::nullopt},
        {NoticeKind::voiceProfileUpdated, {share}, 6},
        {NoticeKind::cancelled, {}, std::nullopt},
        {NoticeKind::noMicrophone, {}, std::nullopt},
        {Notice::micProblem("busy"), {}, std::nullopt},
        {NoticeKind::updateRequired, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.notice.actions(), c.actions) << c.notice.kindName();
        EXPECT_EQ(c.notice.seconds(), c.seconds) << c.notice.kindName();
    }
}

TEST(Notice, UpdateOfferAndAchievementSound)
{
    // Walks the list of kinds, so a kind added to it is checked too: if it plays a sound, it must
    // be named in celebrates or this fails.
    for (NoticeKind kind : allNoticeKinds) {
        EXPECT_EQ(Notice(kind).offersUpdate(), kind == NoticeKind::updateRequired) << toRaw(kind);
        const bool celebrates = kind == NoticeKind::milestone || kind == NoticeKind::voiceProfileUpdated;
        EXPECT_EQ(Notice(kind).sound(), celebrates ? std::optional(UISound::achievement) : std::nullopt) << toRaw(kind);
    }
    EXPECT_EQ(Notice::milestone({MilestoneKind::topUser, 202505}, 9).sound(), UISound::achievement);
}

TEST(Notice, KindIgnoresPayload)
{
    const auto first = Notice::milestone({MilestoneKind::words, 1000});
    const auto second = Notice::milestone({MilestoneKind::topUser, 202505}, 3);
    EXPECT_EQ(first.kind(), second.kind());
    // Counters are stored under kind names, so changing one would cut the kind off from the counts
    // already saved.
    EXPECT_EQ(first.kindName(), "milestone");
    EXPECT_EQ(Notice(NoticeKind::copiedPressCmdV).kindName(), "copiedPressCmdV");
}

TEST(Notice, ProtectionAndCelebration)
{
    EXPECT_TRUE(Notice::micProblem("x").isProtected());
    EXPECT_TRUE(Notice::switchMicrophone("x").isProtected());
    EXPECT_TRUE(Notice(NoticeKind::exportReady).isProtected());
    EXPECT_FALSE(Notice::dontTap("x").isProtected());
    EXPECT_FALSE(Notice(NoticeKind::cancelledByShortcut).isProtected());
    // Celebrations are not protected, which is why they give way to a protected newcomer in a full
    // line.
    EXPECT_FALSE(Notice::milestone({MilestoneKind::words, 1}).isProtected());
    EXPECT_TRUE(Notice(NoticeKind::preferencesNotSaved).isProtected());
    EXPECT_TRUE(Notice(NoticeKind::soundServerUnreachable).isProtected());
    EXPECT_TRUE(Notice(NoticeKind::keyringLocked).isProtected());
    // What to do before GNOME lets us type is said every time, as the accessibility notice is.
    for (const NoticeKind kind : {NoticeKind::gnomeTypingNotAllowed, NoticeKind::gnomeTypingStopped,
             NoticeKind::gnomeNotAnswering, NoticeKind::desktopRefusedTyping})
        EXPECT_TRUE(Notice(kind).isProtected()) << toRaw(kind);
    // A kind that becomes protected or stops being so changes this count, and the number has to
    // follow.
    EXPECT_EQ(Notice::protectedKinds().size(), 50u);

    // The same two kinds play the achievement sound, and withdrawMilestones() takes both out of
    // the queue's line.
    EXPECT_TRUE(Notice::milestone({MilestoneKind::streak, 3}).isClaimedMilestone());
    EXPECT_TRUE(Notice(NoticeKind::voiceProfileUpdated).isClaimedMilestone());
    EXPECT_FALSE(Notice(NoticeKind::exportReady).isClaimedMilestone());
}

TEST(Notice, PayloadReaders)
{
    const ImportCounts counts {{3, 2, 1}, {0, 1, 0}};
    EXPECT_EQ(Notice::profileImported(counts).importCounts(), counts);
    EXPECT_EQ(Notice::server("Quota reached").text(), "Quota reached");
    EXPECT_EQ(Notice(NoticeKind::cancelled).text(), "");
    const auto milestone = Notice::milestone({MilestoneKind::streak, 7}, 40);
    EXPECT_EQ(milestone.reachedMilestone(), (Milestone {MilestoneKind::streak, 7}));
    EXPECT_EQ(milestone.last30(), 40);
    // A notice of another kind yields no milestone instead of a default one.
    EXPECT_FALSE(Notice::dontTap("x").reachedMilestone());
}

TEST(NoticeAction, RawValuesAreCaseSensitiveNames)
{
    EXPECT_EQ(fromRaw<NoticeAction>("addToLinkedIn"), NoticeAction::addToLinkedIn);
    EXPECT_EQ(fromRaw<NoticeAction>("openHistory"), NoticeAction::openHistory);
    // The whole name must match letter for letter: one capital too many here, or one too few in
    // the next line, gives no action.
    EXPECT_EQ(fromRaw<NoticeAction>("OpenHistory"), std::nullopt);
    EXPECT_EQ(fromRaw<NoticeAction>("addToLinkedin"), std::nullopt);
    EXPECT_EQ(fromRaw<NoticeAction>(""), std::nullopt);
}

} // namespace
} // namespace zorvi

/*
 * Pins how the end of a dictation socket becomes the client's next step, when a socket must be
 * replaced, and how outgoing frames are held. endOf folds an optional close code and an optional
 * HTTP status into one SocketEnd, the kind of value next turns into a step. The HeldFrames test
 * covers its byte limit.
 */
#include "Service/DictationSocketPolicy.h"
#include "Service/HeldFrames.h"

#include <gtest/gtest.h>

using namespace zorvi;
using namespace std::chrono_literals;

namespace {

SocketEnd closed(int code)
{
    return {SocketEnd::Closed {code}};
}

SocketEnd refused(int status)
{
    return {SocketEnd::HandshakeFailed {status}};
}

} // namespace

TEST(DictationSocketPolicy, NextStepForEveryEnd)
{
    using S = SocketNextStep;
    // Each end runs through next twice, with its flag false and then true. Only the two token
    // refusals, close 4401 and status 401, differ: after one renewal they wait instead, so a token
    // that stays refused cannot cause endless renewals.
    struct Case {
        SocketEnd end;
        S fresh;
        S afterRenewal;
    };
    const Case cases[] = {
        {closed(4000), S::waitForNextUse, S::waitForNextUse},
        {closed(4401), S::renewTokenThenReconnect, S::waitForNextUse},
        {closed(4410), S::signOut, S::signOut},
        {closed(1006), S::reconnectWithBackoff, S::reconnectWithBackoff},
        {closed(1000), S::reconnectWithBackoff, S::reconnectWithBackoff},
        {refused(401), S::renewTokenThenReconnect, S::waitForNextUse},
        {refused(410), S::signOut, S::signOut},
        {refused(426), S::updateRequired, S::updateRequired},
        {refused(500), S::reconnectWithBackoff, S::reconnectWithBackoff},
        {refused(4401), S::reconnectWithBackoff, S::reconnectWithBackoff},
        {SocketEnd {SocketEnd::Failed {}}, S::reconnectWithBackoff, S::reconnectWithBackoff},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DictationSocketPolicy::next(c.end, false), c.fresh);
        EXPECT_EQ(DictationSocketPolicy::next(c.end, true), c.afterRenewal);
    }
}

TEST(DictationSocketPolicy, EndOfPrefersCloseCodeThenRefusal)
{
    // The close code wins although status 101 is present too; the status counts only when there is
    // no close code.
    EXPECT_EQ(DictationSocketPolicy::endOf(4401, 101), closed(4401));
    EXPECT_EQ(DictationSocketPolicy::endOf(std::nullopt, 426), refused(426));
    // An upgrade that succeeded and then failed without a close code is a plain failure.
    EXPECT_EQ(DictationSocketPolicy::endOf(std::nullopt, 101), SocketEnd {SocketEnd::Failed {}});
    EXPECT_EQ(DictationSocketPolicy::endOf(std::nullopt, std::nullopt), SocketEnd {SocketEnd::Failed {}});
}

TEST(DictationSocketPolicy, FreshSocketOnlyWithinTheRenewMargin)
{
    const TimePoint now = fromUnixSeconds(1'700'000'000);
    // The margin is 60 seconds, exclusive: 59 left needs a fresh socket, exactly 60 does not. A
    // past expiry needs one as well, an unknown expiry does not.
    EXPECT_TRUE(DictationSocketPolicy::needsFreshSocket(now + 59s, now));
    EXPECT_TRUE(DictationSocketPolicy::needsFreshSocket(now - 5s, now));
    EXPECT_FALSE(DictationSocketPolicy::needsFreshSocket(now + 60s, now));
    EXPECT_FALSE(DictationSocketPolicy::needsFreshSocket(std::nullopt, now));
}

TEST(DictationSocketPolicy, IsStartReadsTheType)
{
    EXPECT_TRUE(DictationSocketPolicy::isStart(R"({"id":"a","type":"start"})"));
    EXPECT_FALSE(DictationSocketPolicy::isStart(R"({"type":"stop","id":"a"})"));
    EXPECT_FALSE(DictationSocketPolicy::isStart(R"({"type":["start"]})"));
    EXPECT_FALSE(DictationSocketPolicy::isStart(R"(["start"])"));
    EXPECT_FALSE(DictationSocketPolicy::isStart("start"));
    EXPECT_FALSE(DictationSocketPolicy::isStart(""));
}

TEST(HeldFrames, ExactlyTheLimitStaysAndOneByteMoreDropsAll)
{
    HeldFrames held;
    held.startHolding();
    EXPECT_EQ(held.hold({SocketFrame::Kind::text, "start"}, 5), HeldFrames::Hold::kept);
    // The size is passed apart from the frame, so three letters can count as limitBytes - 5 and
    // reach the limit without a huge buffer.
    EXPECT_EQ(held.hold({SocketFrame::Kind::binary, "pcm"}, HeldFrames::limitBytes - 5), HeldFrames::Hold::kept);
    EXPECT_EQ(held.bytes(), HeldFrames::limitBytes);

    // Going over ends the holding and empties it, so take cannot return a recording with a gap.
    EXPECT_EQ(held.hold({SocketFrame::Kind::binary, "x"}, 1), HeldFrames::Hold::droppedOverLimit);
    EXPECT_FALSE(held.isHolding());
    EXPECT_EQ(held.bytes(), 0u);
    EXPECT_TRUE(held.take().empty());
}

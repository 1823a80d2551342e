/*
 * Pins how sent key events are told from the user's own: a record matches on key and direction, is
 * used up by one match, and lapses with age. Time stands still unless a test moves it.
 */
#include "KeyTap/InjectedKeys.h"

#include "Shortcuts/KeyCode.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

class InjectedKeysTest : public testing::Test {
protected:
    TimePoint now {std::chrono::sys_days {std::chrono::year {2026} / 1 / 1}};
    // Reads the fixture's clock on each call, so moving it ages records already made.
    InjectedKeys keys {[this] { return now; }};
};

TEST_F(InjectedKeysTest, EachSentEventIsRecognisedOnceByKeyAndDirection)
{
    keys.record(KeyCode::leftCtrl, KeyChange::press);
    keys.record(KeyCode::v, KeyChange::press);
    keys.record(KeyCode::v, KeyChange::release);

    // A miss uses nothing up: the leftCtrl press still matches four calls later, after v's.
    EXPECT_FALSE(keys.consume(KeyCode::leftCtrl, KeyChange::release));
    EXPECT_FALSE(keys.consume(KeyCode::v, KeyChange::repeat));
    EXPECT_TRUE(keys.consume(KeyCode::v, KeyChange::press));
    EXPECT_FALSE(keys.consume(KeyCode::v, KeyChange::press));
    EXPECT_TRUE(keys.consume(KeyCode::leftCtrl, KeyChange::press));
    EXPECT_TRUE(keys.consume(KeyCode::v, KeyChange::release));
    EXPECT_FALSE(keys.consume(KeyCode::v, KeyChange::release));
}

TEST_F(InjectedKeysTest, AnEventTheTapNeverSawDoesNotHideTheUsersLaterPress)
{
    keys.record(KeyCode::enter, KeyChange::press);
    keys.record(KeyCode::backspace, KeyChange::press);
    now += std::chrono::milliseconds(1000);
    EXPECT_TRUE(keys.consume(KeyCode::enter, KeyChange::press));
    // A record still matches at 1000 ms and has lapsed at 1001 ms.
    now += std::chrono::milliseconds(1);
    EXPECT_FALSE(keys.consume(KeyCode::backspace, KeyChange::press));
}

} // namespace
} // namespace zorvi

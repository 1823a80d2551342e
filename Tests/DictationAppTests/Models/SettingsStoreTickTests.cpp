#include "AppTestSupport/EventLoop.h"
#include "Windows/WindowsTestSupport.h"

namespace zorvi::test {
namespace {

using SettingsStoreTickTest = WindowsFixture;

// The short tick wakes the process only while a toast or a highlight waits to end.
TEST_F(SettingsStoreTickTest, runsOnlyWhileSomethingWaitsToEnd)
{
    EXPECT_FALSE(object->ticking()) << "a resting store needs no tick";

    core().showText("Saved");
    EXPECT_TRUE(object->ticking());
    clock += SettingsStore::toastDuration;
    EXPECT_TRUE(waitUntil([&] { return !core().toast(); }, 2000)) << "the tick ends the toast";
    EXPECT_FALSE(object->ticking());

    core().highlight("row-1");
    EXPECT_TRUE(object->ticking());
    clock += std::chrono::seconds(2);
    EXPECT_TRUE(waitUntil([&] { return !core().highlightedRow(); }, 2000));
    EXPECT_FALSE(object->ticking());
}

} // namespace
} // namespace zorvi::test

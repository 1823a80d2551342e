#include "Platform/X11/KeyboardSwitchFilter.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/FocusedField.h"
#include "Desktop/KeyboardLayout.h"
#include "Desktop/PhysicalKeyboard.h"

#include <QProcess>
#include <gtest/gtest.h>

// Last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

// The key that gives "y" on a US layout and "z" on a German one, as X numbers it.
constexpr int evdevY = 21;
constexpr unsigned yOrZ = evdevY + 8;

// Keys the synthetic device sends, as a paste or another tool types them.
class SyntheticKeys {
public:
    SyntheticKeys()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~SyntheticKeys()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    SyntheticKeys(const SyntheticKeys&) = delete;
    SyntheticKeys& operator=(const SyntheticKeys&) = delete;

    void tap(unsigned xKeyCode)
    {
        XTestFakeKeyEvent(m_display, xKeyCode, True, 0);
        XTestFakeKeyEvent(m_display, xKeyCode, False, 0);
        XSync(m_display, False);
    }

    // The id of the display's own keyboard device.
    int displayKeyboard()
    {
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(m_display, XIAllDevices, &count);
        int found = -1;
        for (int index = 0; index < count; ++index) {
            if (devices[index].use == XISlaveKeyboard && std::string_view(devices[index].name) == "Xvfb keyboard")
                found = devices[index].deviceid;
        }
        XIFreeDeviceInfo(devices);
        return found;
    }

private:
    Display* m_display;
};

bool setLayout(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), arguments) == 0;
}

class KeyboardSwitchFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(layout.use({"us"}));
        ASSERT_TRUE(hands.ready()) << "the display has no Xvfb keyboard";
        ASSERT_TRUE(target.focused());
        ASSERT_TRUE(filter.following()) << "no X display with XKB and the input extension";
    }

    // Types the key from the display's keyboard, then from the synthetic one,
    // and waits for both letters.
    bool typeFromBoth(const QString& expected)
    {
        const QString before = target.field().text();
        hands.tap(evdevY);
        EXPECT_TRUE(waitUntil([&] { return target.field().text().size() == before.size() + 1; }));
        synthetic.tap(yOrZ);
        return waitUntil([&] { return target.field().text() == before + expected; });
    }

    test::KeyboardLayout layout;
    test::PhysicalKeyboard hands;
    test::FocusedField target;
    SyntheticKeys synthetic;
    KeyboardSwitchFilter filter;
};

TEST_F(KeyboardSwitchFilterTest, KeysFromEachDeviceAreReadWithThatDevicesLayout)
{
    // Alike: the switches between the two devices are kept from Qt, and nothing is misread;
    // the filter reads no map for them either.
    ASSERT_TRUE(waitUntil([&] { return filter.keyboardsAlike(); }));
    test::settle(100);
    const int reads = filter.mapReads();
    for (int round = 0; round < 3; ++round)
        ASSERT_TRUE(typeFromBoth(QStringLiteral("yy"))) << target.field().text().toStdString();
    EXPECT_GT(filter.noticesKept(), 0);
    EXPECT_EQ(filter.mapReads(), reads);

    // One device with a layout of its own: every switch is a real change.
    const int keyboard = synthetic.displayKeyboard();
    ASSERT_GE(keyboard, 0);
    ASSERT_TRUE(setLayout({QStringLiteral("-device"), QString::number(keyboard), QStringLiteral("de")}));
    ASSERT_TRUE(waitUntil([&] { return !filter.keyboardsAlike(); }));
    const int kept = filter.noticesKept();
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE(typeFromBoth(QStringLiteral("zy"))) << target.field().text().toStdString();
    EXPECT_EQ(filter.noticesKept(), kept);

    // Alike again once the device has the core layout back, and a new layout for all reaches Qt.
    ASSERT_TRUE(setLayout({QStringLiteral("-device"), QString::number(keyboard), QStringLiteral("us")}));
    ASSERT_TRUE(waitUntil([&] { return filter.keyboardsAlike(); }));
    ASSERT_TRUE(typeFromBoth(QStringLiteral("yy"))) << target.field().text().toStdString();
    ASSERT_TRUE(layout.use({"de"}));
    ASSERT_TRUE(waitUntil([&] { return filter.keyboardsAlike(); }));
    EXPECT_TRUE(typeFromBoth(QStringLiteral("zz"))) << target.field().text().toStdString();
}

} // namespace
} // namespace zorvi::app

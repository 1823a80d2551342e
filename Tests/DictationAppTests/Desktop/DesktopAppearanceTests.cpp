/*
 * Tests how the desktop's colour scheme travels from the settings portal through DesktopAppearance
 * to AppTheme. The fake portal holds one scheme number, answers Read calls with it and can
 * announce a change by signal; the fixture runs it on a thread of its own. DesktopAppearance
 * starts out light, takes the first answer when it arrives and follows the signals from then on. A
 * second test runs without any portal and checks the default and the mapping of the numbers.
 */
#include "AppTestSupport/EventLoop.h"
#include "Desktop/FakeDesktopPortal.h"
#include "Kit/Theme/AppTheme.h"
#include "Platform/Session/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <atomic>
#include <gmock/gmock.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

// The settings portal of a desktop, answering the colour scheme it holds.
class FakeSettingsPortal : public QDBusVirtualObject {
public:
    explicit FakeSettingsPortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    { }

    // The value is stored before the signal goes out, so a Read that follows the announcement gets
    // the new scheme. With `announce` false only a later Read can reveal the change.
    void setScheme(uint scheme, bool announce)
    {
        m_scheme = scheme;
        if (!announce)
            return;
        QDBusMessage signal = QDBusMessage::createSignal(test::desktopPortalPath,
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        // SettingChanged carries the namespace, the key and the value in a single variant.
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme));
        m_bus.send(signal);
    }
    int reads() const { return m_reads; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false tells Qt that the message wasn't handled here.
        if (message.interface() != QStringLiteral("org.freedesktop.portal.Settings")
            || message.member() != QStringLiteral("Read"))
            return false;
        // Counted before the arguments are checked, so a Read of some other setting would show up
        // in reads() too.
        ++m_reads;
        const QList<QVariant> arguments = message.arguments();
        // value() yields an empty variant for a missing argument, so a call with too few of them
        // also ends in the NotFound reply.
        if (arguments.value(0).toString() != QStringLiteral("org.freedesktop.appearance")
            || arguments.value(1).toString() != QStringLiteral("color-scheme")) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting")));
            return true;
        }
        // Read answers the value wrapped in one variant more than the signal does.
        connection.send(
            message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme.load()))))));
        return true;
    }

private:
    QDBusConnection m_bus;
    // Atomic because the test's thread sets the scheme while the portal's thread answers with it;
    // the read counter crosses threads the same way.
    std::atomic<uint> m_scheme {0};
    std::atomic<int> m_reads {0};
};

using DesktopAppearanceTest = test::DesktopPortalFixture<FakeSettingsPortal>;

TEST_F(DesktopAppearanceTest, ReadsTheColourSchemeAndFollowsItsChanges)
{
    // Set silently before DesktopAppearance exists, so the dark result below can only come from
    // its first Read.
    portal.setScheme(1, false);
    DesktopAppearance desktop;
    EXPECT_EQ(desktop.appearance(), Appearance::light) << "light until the portal answers";
    ASSERT_TRUE(waitUntil([&] { return desktop.answered(); }));
    EXPECT_EQ(desktop.appearance(), Appearance::dark);

    // The desktop's choice reaches the application unless the user chose otherwise.
    AppTheme theme(&desktop);
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    // An explicit choice hides the desktop's dark; going back to `system` brings it out again
    // without a new announcement.
    theme.apply(ThemeChoice::light);
    EXPECT_EQ(theme.appearance(), Appearance::light);
    theme.apply(ThemeChoice::system);
    EXPECT_EQ(theme.appearance(), Appearance::dark);

    // Scheme 2 maps to light and 1 to dark, so both announcements are real changes and neither
    // wait is satisfied by the old state.
    portal.setScheme(2, true);
    ASSERT_TRUE(waitUntil([&] { return desktop.appearance() == Appearance::light; }));
    EXPECT_EQ(theme.appearance(), Appearance::light);
    portal.setScheme(1, true);
    ASSERT_TRUE(waitUntil([&] { return theme.appearance() == Appearance::dark; }));
    // A single Read for the whole test shows that the later changes were taken from the signals.
    EXPECT_EQ(portal.reads(), 1);
}

TEST(DesktopAppearanceNoPortal, WithoutAPortalTheDesktopIsLight)
{
    // No portal is registered here; a bus without one leaves the default.
    DesktopAppearance desktop;
    // An answer that must not come can't be polled for, so the test gives it 300 ms to turn up.
    test::settle(300);
    EXPECT_EQ(desktop.appearance(), Appearance::light);
    EXPECT_FALSE(desktop.answered());
    EXPECT_EQ(DesktopAppearance::fromColorScheme(0), Appearance::light);
    EXPECT_EQ(DesktopAppearance::fromColorScheme(1), Appearance::dark);
    EXPECT_EQ(DesktopAppearance::fromColorScheme(2), Appearance::light);
    // An unknown number falls back to light, as 0 and 2 do.
    EXPECT_EQ(DesktopAppearance::fromColorScheme(7), Appearance::light);
}

} // namespace
} // namespace zorvi::app

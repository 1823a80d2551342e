#include "AppTestSupport/EventLoop.h"
#include "KeeperKeyboard.h"
#include "Typing/TargetField.h"

#include "Adapters/Typing/ContextReader.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// A native Wayland application tells the accessibility bus where its caret is
// in its own window, not on the screen: the indicator must not move away
// from a place the caret is not.
TEST(WaylandCaret, ANativeApplicationsCaretIsNoScreenPosition)
{
    auto enable = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
           << QVariant::fromValue(QDBusVariant(true));
    ASSERT_EQ(QDBusConnection::sessionBus().call(enable).type(), QDBusMessage::ReplyMessage);
    const KeeperKeyboard keyboard("us");
    ASSERT_TRUE(keyboard.ready());
    const QByteArray ours = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    TargetField field(TargetField::Toolkit::gtk, {QStringLiteral("--text"), QStringLiteral("Hello")});
    qputenv("QT_QPA_PLATFORM", ours);
    ASSERT_TRUE(field.focusedAsItSays());

    // The field's caret is known on the bus, in its window's coordinates.
    ASSERT_TRUE(waitUntil([] {
        AtSpi::Call call(AtSpi::startTimeout);
        const auto element = AccessibleElement::focusedInActiveWindow();
        return element && element->caretBounds().has_value();
    }));
    EXPECT_FALSE(ContextReader::caretRect());
}

} // namespace
} // namespace zorvi::test

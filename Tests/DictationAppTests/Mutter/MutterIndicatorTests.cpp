#include "AppTestSupport/EventLoop.h"
#include "NotificationsService.h"
#include "SeatKeyboard.h"
#include "Typing/TargetField.h"
#include "Wayland/IndicatorTarget.h"

#include "Interface/NoticeCopy.h"
#include "Notices/Notice.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// mutter offers no layer surfaces, and gives the keyboard to every window it
// manages as it maps it. With Qt's Wayland platform named by the user, the
// resting indicator, started as the application starts, shows no window
// there and says why once on its log; the field the user types in keeps the
// keyboard, and a notice (a dictation left on the clipboard) reaches the
// user through the desktop's notifications, which its shell draws.
TEST(MutterIndicator, UnderANamedWaylandPlatformTheFieldKeepsTheKeyboardAndNoticesGoToTheDesktop)
{
    const SeatKeyboard seat;
    ASSERT_TRUE(seat.ready()) << "mutter gave the seat no keyboard: " << seat.problem().toStdString();
    const NotificationsService notifications;
    ASSERT_TRUE(notifications.serving());
    const QByteArray ours = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    TargetField field(TargetField::Toolkit::qt);
    qputenv("QT_QPA_PLATFORM", ours);
    ASSERT_TRUE(field.focusedAsItSays());

    IndicatorTarget indicator(QStringLiteral("wayland"), {QStringLiteral("--notice")});
    const bool windowless = indicator.windowless();
    const QString told = QStringLiteral("Zorvi: ")
        + QString::fromStdString(NoticeCopy::text(Notice(NoticeKind::copiedPressCmdV), Lang::en));
    EXPECT_TRUE(waitUntil([&] { return notifications.shown().contains(told); }))
        << notifications.shown().join(QLatin1Char('\n')).toStdString();
    // mutter would focus a window as it maps it: give it the time to.
    settle(1500);
    const QString errors = indicator.errors();
    EXPECT_EQ(field.deactivations(), 0) << "the field lost the keyboard; " << errors.toStdString();
    EXPECT_TRUE(windowless) << errors.toStdString();
    EXPECT_EQ(errors.count(QStringLiteral("indicator: not shown")), 1) << errors.toStdString();
}

} // namespace
} // namespace zorvi::test

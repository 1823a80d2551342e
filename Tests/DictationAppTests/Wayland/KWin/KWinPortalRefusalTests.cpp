#include "AppTestSupport/EventLoop.h"
#include "KWinLayout.h"
#include "KWinPasteCase.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/InjectedKeys.h"
#include "Onboarding/PermissionSetup.h"
#include "Support/CapturedDiagnostics.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Runs only under `with-kwin.sh --no-portal`: the desktop portal is the
// test's own, whose remote desktop offers a keyboard and gives no session.
// `KWinFakeInputBesidePortal` runs where our desktop entry grants KDE's fake
// input (`--entry-for` this program), `KWinRefusedTyping` where nothing does.
namespace zorvi::test {
namespace {

// How the stand-in portal gives no session.
enum class NoSession { backEndFails, userRefuses };

std::string nameOf(const testing::TestParamInfo<NoSession>& info)
{
    return info.param == NoSession::backEndFails ? "BackEndFails" : "UserRefuses";
}

// The stand-in portal on the private bus, from its start until the end of the scope.
class StandInPortal final {
public:
    explicit StandInPortal(NoSession way)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(ZORVI_STAND_IN_PORTAL),
            {way == NoSession::backEndFails ? QStringLiteral("--no-session") : QStringLiteral("--refuse")});
    }
    ~StandInPortal()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
        // The next session finds no portal until the next stand-in has the name.
        waitUntil([] { return !onBus(); }, 10000);
    }

    bool ready()
    {
        return waitUntil([this] { return onBus() || m_process.state() == QProcess::NotRunning; }) && onBus();
    }

private:
    static bool onBus()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    QProcess m_process;
};

class KWinFakeInputBesidePortal : public testing::TestWithParam<NoSession> { };

// A portal that lists a keyboard but gives no session is no reason to leave
// the keyboard KWin grants us unused: typing goes through fake input, the log
// says so, and no press asks the portal again.
TEST_P(KWinFakeInputBesidePortal, TypesThroughFakeInputAndSaysSo)
{
    StandInPortal portal(GetParam());
    ASSERT_TRUE(portal.ready());
    CapturedDiagnostics log;
    TypingSession session(std::make_shared<InjectedKeys>(), log.diagnostics());
    // The user's refusal comes on the desktop's own time.
    ASSERT_TRUE(waitUntil([&] { return session.keysName() == "kde fake input"; }, 20000))
        << "keys through " << session.keysName();
    EXPECT_TRUE(log.contains("kde fake input")) << "the log does not say which way types";
    EXPECT_FALSE(session.renewable()) << "a press would ask the portal again";
    EXPECT_EQ(session.grant(), TypingGrant::settings);
    // The seat has a keyboard, and a layout, once ours is made.
    ASSERT_TRUE(KWinLayout::use("us"));
    KWinPasteCase {TargetField::Toolkit::qt, KWinPasteCase::Display::wayland, "us"}.expectPasteLands(session);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, KWinFakeInputBesidePortal, testing::Values(NoSession::backEndFails, NoSession::userRefuses), nameOf);

class KWinRefusedTyping : public testing::TestWithParam<NoSession> { };

// Where nothing else types, the press is told that the desktop refused, not
// to allow something in Zorvi's settings, and does not ask the portal again.
TEST_P(KWinRefusedTyping, IsSaidToBeTheDesktopsRefusal)
{
    StandInPortal portal(GetParam());
    ASSERT_TRUE(portal.ready());
    TypingSession session(
        std::make_shared<InjectedKeys>(), Diagnostics::standardError(), {}, {}, nullptr, "/nonexistent/uinput");
    ASSERT_TRUE(waitUntil([&] { return session.grant() == TypingGrant::refusedByDesktop; }, 20000));
    EXPECT_FALSE(session.keys()->available());
    EXPECT_FALSE(session.renewable());
    EXPECT_EQ(PermissionSetup::typingOff(session.grant()), NoticeKind::desktopRefusedTyping);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, KWinRefusedTyping, testing::Values(NoSession::backEndFails, NoSession::userRefuses), nameOf);

} // namespace
} // namespace zorvi::test

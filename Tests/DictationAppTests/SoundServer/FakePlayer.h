/*
 * Starts the fake media player as a child process and steers it from a test with blocking calls on
 * the session bus. The constructor waits for the bus name and keeps the outcome, so a test checks
 * ready() before it relies on the player.
 */
#pragma once

#include "AppTestSupport/EventLoop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>

namespace zorvi::test {

// A FakeMediaPlayer process on the private session bus, ended by its PID when destroyed.
class FakePlayer {
public:
    FakePlayer(const QString& name, const QString& status)
        : m_busName("org.mpris.MediaPlayer2." + name)
    {
        m_process.start(ZORVI_FAKE_MEDIA_PLAYER, {name, status});
        m_process.waitForStarted(5000);
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        m_ready = waitUntil([&] { return bus->isServiceRegistered(m_busName).value(); });
    }
    ~FakePlayer()
    {
        // Waiting for the end frees the bus name, so that the next test can start a player under
        // the same one.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    FakePlayer(const FakePlayer&) = delete;
    FakePlayer& operator=(const FakePlayer&) = delete;

    bool ready() const { return m_ready; }
    const QString& busName() const { return m_busName; }

    void setStatus(const QString& status) { call("SetPlaybackStatus", {status}); }
    // The player methods it was called with, in order.
    QStringList calls() { return call("Calls").value(0).toStringList(); }

private:
    // Blocks for up to five seconds. The process replies after acting, so once setStatus() has its
    // answer the new status is in force.
    QVariantList call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(m_busName, "/org/mpris/MediaPlayer2", "com.zorvi.FakePlayer", method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000).arguments();
    }

    QString m_busName;
    QProcess m_process;
    bool m_ready {false};
};

} // namespace zorvi::test

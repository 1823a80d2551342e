// A media player on the session bus for the media-control tests: it answers
// the MPRIS player's "PlaybackStatus" and obeys Play, Pause, PlayPause and
// Stop. Through the interface "com.zorvi.FakePlayer" a test sets its status
// ("SetPlaybackStatus") and reads the player calls it received ("Calls").
// Usage: FakeMediaPlayer NAME STATUS, serving org.mpris.MediaPlayer2.NAME.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <cstdio>

namespace {

constexpr auto playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr auto propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr auto testInterface = "com.zorvi.FakePlayer";

// As a virtual object it receives the raw messages for its path and picks the branch by interface
// and member itself. The status is a free string that is stored and returned unchecked.
class FakePlayer final : public QDBusVirtualObject {
public:
    explicit FakePlayer(QString status)
        : m_status(std::move(status))
    { }

    QString introspect(const QString&) const override { return {}; }

    // True means the message was dealt with here, reply included; false hands it back to Qt.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString interface = message.interface();
        const QString member = message.member();
        QDBusMessage reply = message.createReply();
        if (interface == propertiesInterface && member == "Get") {
            // Get carries the interface and then the property name. A missing argument becomes an
            // empty string through value(), so a short call gets the error reply as well.
            const QStringList arguments {
                message.arguments().value(0).toString(), message.arguments().value(1).toString()};
            if (arguments != QStringList {playerInterface, "PlaybackStatus"})
                reply = message.createErrorReply("org.freedesktop.DBus.Error.UnknownProperty", "no such property");
            else
                reply << QVariant::fromValue(QDBusVariant(m_status));
        } else if (interface == playerInterface) {
            // Recorded before the member is examined, so an unknown one such as Next is also
            // listed, changes no status and gets an empty reply. SetPlaybackStatus takes another
            // branch and never shows up in the list.
            m_calls << member;
            if (member == "Play")
                m_status = "Playing";
            else if (member == "Pause")
                m_status = "Paused";
            else if (member == "PlayPause")
                m_status = m_status == "Playing" ? "Paused" : "Playing";
            else if (member == "Stop")
                m_status = "Stopped";
        } else if (interface == testInterface && member == "SetPlaybackStatus") {
            m_status = message.arguments().value(0).toString();
        } else if (interface == testInterface && member == "Calls") {
            reply << m_calls;
        } else {
            return false;
        }
        connection.send(reply);
        return true;
    }

private:
    QString m_status;
    QStringList m_calls;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: FakeMediaPlayer NAME STATUS\n");
        return 2;
    }
    FakePlayer player {QString::fromUtf8(argv[2])};
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object comes before the name: whoever waits for the name to appear can call the object
    // at once. If the object cannot be registered, the name is not requested at all.
    if (!bus.registerVirtualObject("/org/mpris/MediaPlayer2", &player)
        || !bus.registerService("org.mpris.MediaPlayer2." + QString::fromUtf8(argv[1]))) {
        std::fprintf(stderr, "FakeMediaPlayer: cannot register on the session bus\n");
        return 1;
    }
    return app.exec();
}

// A desktop portal of the test's own on the session bus, whose remote desktop
// offers a keyboard and never gives a session: with `--no-session` its back
// end fails to make one (CreateSession answers 2), with `--refuse` the user
// says no when it starts (Start answers 1). Every other call of the portal
// fails as a portal without that interface does. Runs until ended.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

class Portal final : public QDBusVirtualObject {
public:
    explicit Portal(bool refuse)
        : m_refuse(refuse)
    { }

    // Nothing is described to introspection; handleMessage matches calls by their names alone.
    QString introspect(const QString&) const override { return {}; }

    // Every path sends its own reply and returns true, which tells Qt the message is handled and
    // keeps it from adding an error reply.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection bus(connection);
        const QString member = message.member();
        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") && member == "Get"
            && message.arguments().value(0).toString() == remoteDesktop) {
            const QString name = message.arguments().value(1).toString();
            // A keyboard (1), and the version that takes restore tokens.
            const uint value = name == QStringLiteral("AvailableDeviceTypes") ? 1U : 2U;
            // The standard Get returns a variant, so the number is wrapped in a QDBusVariant; a
            // bare uint would give the reply another signature.
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant(value)))));
            return true;
        }
        if (message.interface() == remoteDesktop && message.path() == portalPath
            && (member == "CreateSession" || member == "SelectDevices" || member == "Start")) {
            // The three calls take different arguments, but the options map comes last in each.
            const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
            // The request path is built from the caller's unique name and token, so a caller can
            // work it out and listen before it calls: ":1.42" with token "t1" becomes
            // "/org/freedesktop/portal/desktop/request/1_42/t1".
            QString sender = message.service().mid(1);
            sender.replace(QLatin1Char('.'), QLatin1Char('_'));
            const QString token = options.value(QStringLiteral("handle_token")).toString();
            const QString request = portalPath + "/request/" + sender + "/" + token;
            bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            // SelectDevices keeps this 0, which means success, with empty results. So does
            // CreateSession under --refuse, but it adds the session handle.
            uint response = 0;
            QVariantMap results;
            if (member == "CreateSession" && !m_refuse)
                response = 2;
            else if (member == "CreateSession")
                results.insert(QStringLiteral("session_handle"),
                    portalPath + "/session/" + sender + "/"
                        + options.value(QStringLiteral("session_handle_token")).toString());
            else if (member == "Start")
                response = 1;
            std::printf("stand-in portal: %s answered %u\n", qPrintable(member), response);
            std::fflush(stdout);
            // The answer follows the reply, as a portal's does.
            QTimer::singleShot(0, [bus, destination = message.service(), request, response, results]() mutable {
                // This runs from the event loop once handleMessage has returned, so what it needs
                // was captured by value. The signal is sent to the caller alone.
                QDBusMessage answer = QDBusMessage::createTargetedSignal(
                    destination, request, requestInterface, QStringLiteral("Response"));
                answer << response << results;
                bus.send(answer);
            });
            return true;
        }
        // No session is recorded, so Close is accepted on whichever path it arrives.
        if (message.interface() == QStringLiteral("org.freedesktop.portal.Session") && member == "Close") {
            bus.send(message.createReply());
            return true;
        }
        bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
            QStringLiteral("the stand-in portal has no ") + message.interface() + "." + member));
        return true;
    }

private:
    // Picks the step that fails: CreateSession when false, Start when true.
    bool m_refuse;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || (std::strcmp(argv[1], "--no-session") != 0 && std::strcmp(argv[1], "--refuse") != 0)) {
        std::fprintf(stderr, "usage: %s --no-session|--refuse\n", argv[0]);
        return 2;
    }
    Portal portal(std::strcmp(argv[1], "--refuse") == 0);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // SubPath also brings calls on paths below the portal's, such as a session's, to this object.
    // The object is registered before the name, so whoever sees the name appear finds the portal
    // already answering.
    if (!bus.registerVirtualObject(portalPath, &portal, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "stand-in portal: could not take the portal's name or path\n");
        return 1;
    }
    return app.exec();
}

// Another application's clipboard on a mutter without X, where no X client
// (xclip) can hold it and a Wayland one (wl-clipboard) holds it only while
// mutter gives its window the focus, which it may refuse: a remote desktop
// session of its own on the session bus, as a clipboard manager holds it.
//
//   zorvi-mutter-clipboard copy TEXT   holds TEXT as plain text, says "copied"
//                                      and serves it until it is ended
//   zorvi-mutter-clipboard read        writes the clipboard's plain text
//
// Not the application's own code (Platform/Wayland/MutterClipboard): what
// the tests check with it is what another client sees.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <optional>

#include <poll.h>
#include <unistd.h>

namespace {

const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
const QString plainText = QStringLiteral("text/plain;charset=utf-8");

class SessionClipboard final : public QObject {
    Q_OBJECT
public:
    SessionClipboard()
    {
        const QDBusMessage created = m_bus.call(QDBusMessage::createMethodCall(
            service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service, QStringLiteral("CreateSession")));
        if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
            return;
        m_session = created.arguments().constFirst().value<QDBusObjectPath>().path();
        m_bus.connect(service, m_session, sessionInterface, QStringLiteral("SelectionTransfer"), this,
            SLOT(transfer(QString, uint)));
        m_ready = call(QStringLiteral("Start")).type() == QDBusMessage::ReplyMessage
            && call(QStringLiteral("EnableClipboard"), {QVariantMap {}}).type() == QDBusMessage::ReplyMessage;
    }

    ~SessionClipboard() override
    {
        if (!m_session.isEmpty())
            call(QStringLiteral("Stop"));
    }

    bool ready() const { return m_ready; }

    bool copy(const QByteArray& text)
    {
        m_text = text;
        const QVariantMap options {
            {QStringLiteral("mime-types"), QStringList {plainText, QStringLiteral("text/plain")}}};
        return call(QStringLiteral("SetSelection"), {options}).type() == QDBusMessage::ReplyMessage;
    }

    // The clipboard's text, or nothing when it holds none.
    std::optional<QByteArray> read()
    {
        const QDBusMessage reply = call(QStringLiteral("SelectionRead"), {plainText});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        const auto fd = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
        QByteArray text;
        char chunk[4096];
        for (;;) {
            pollfd entry {fd.fileDescriptor(), POLLIN, 0};
            if (poll(&entry, 1, 5000) <= 0)
                return std::nullopt;
            const ssize_t count = ::read(fd.fileDescriptor(), chunk, sizeof chunk);
            if (count < 0)
                return std::nullopt;
            if (count == 0)
                return text;
            text.append(chunk, static_cast<qsizetype>(count));
        }
    }

private Q_SLOTS:
    void transfer(const QString& mimeType, uint serial)
    {
        bool written = false;
        {
            const QDBusMessage reply = call(QStringLiteral("SelectionWrite"), {serial});
            const auto fd = reply.arguments().isEmpty()
                ? QDBusUnixFileDescriptor()
                : reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
            if (fd.isValid() && (mimeType == plainText || mimeType == QLatin1String("text/plain")))
                written = ::write(fd.fileDescriptor(), m_text.constData(), static_cast<size_t>(m_text.size()))
                    == m_text.size();
        }
        call(QStringLiteral("SelectionWriteDone"), {serial, written});
    }

private:
    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, m_session, sessionInterface, method);
        message.setArguments(arguments);
        return m_bus.call(message);
    }

    QDBusConnection m_bus {QDBusConnection::sessionBus()};
    QString m_session;
    QByteArray m_text;
    bool m_ready {false};
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool copying = arguments.size() == 3 && arguments.at(1) == QLatin1String("copy");
    if (!copying && !(arguments.size() == 2 && arguments.at(1) == QLatin1String("read"))) {
        std::fprintf(stderr, "usage: zorvi-mutter-clipboard copy TEXT | read\n");
        return 2;
    }
    SessionClipboard clipboard;
    if (!clipboard.ready()) {
        std::fprintf(stderr, "zorvi-mutter-clipboard: mutter gave no remote desktop session with a clipboard\n");
        return 1;
    }
    if (copying) {
        if (!clipboard.copy(arguments.at(2).toUtf8()))
            return 1;
        std::printf("copied\n");
        std::fflush(stdout);
        return app.exec();
    }
    const std::optional<QByteArray> text = clipboard.read();
    if (!text)
        return 1;
    std::fwrite(text->constData(), 1, static_cast<size_t>(text->size()), stdout);
    return 0;
}

#include "SessionClipboard.moc"

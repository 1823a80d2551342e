/*
 * Answers mutter's requests for the clipboard's data on a thread of its own. A SelectionTransfer
 * signal starts `transfer`, which copies the matching format out of what `serve` stored, asks
 * mutter for a pipe, writes the bytes and reports the outcome. The stored item is shared between
 * threads and touched only under the lock, which is not held across a D-Bus call or a write, so
 * `serve` does not wait for a slow client.
 */
#include "Platform/Wayland/MutterClipboardServer.h"

#include "Platform/Wayland/ClipboardTransfer.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QMetaObject>

#include <optional>
#include <utility>

namespace zorvi {

MutterClipboardServer::MutterClipboardServer(QDBusConnection bus, QString session)
    : m_bus(std::move(bus))
    , m_session(std::move(session))
{
    m_thread.setObjectName(QStringLiteral("mutter clipboard"));
    moveToThread(&m_thread);
    // The bus delivers the signal in the receiver's thread, even while the
    // main thread waits in a call of its own.
    m_bus.connect(mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("SelectionTransfer"), this,
        SLOT(transfer(QString, uint)));
    m_thread.start();
}

MutterClipboardServer::~MutterClipboardServer()
{
    // Disconnected before the thread stops, so that no new request is taken on. `wait` then lets a
    // transfer under way finish, as it still uses the members.
    m_bus.disconnect(mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("SelectionTransfer"),
        this, SLOT(transfer(QString, uint)));
    m_thread.quit();
    m_thread.wait();
}

void MutterClipboardServer::serve(ClipboardItem item)
{
    const std::lock_guard held(m_lock);
    m_served = std::move(item);
}

void MutterClipboardServer::transfer(const QString& mimeType, uint serial)
{
    ++m_requests;
    Q_EMIT requested();
    std::optional<QByteArray> data;
    {
        const std::lock_guard held(m_lock);
        if (const ClipboardFormat* format = ClipboardTransfer::served(m_served, mimeType.toStdString()))
            data = format->data;
    }
    bool written = false;
    const auto call = [this](const QString& method, const QVariantList& arguments) {
        QDBusMessage message
            = QDBusMessage::createMethodCall(mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, static_cast<int>(ClipboardTransfer::transferLimit.count()));
    };
    {
        // Every copy of the descriptor is closed before mutter hears the
        // transfer is over: it reads to the pipe's end.
        const QDBusMessage reply = call(QStringLiteral("SelectionWrite"), {serial});
        const QDBusUnixFileDescriptor fd = reply.arguments().isEmpty()
            ? QDBusUnixFileDescriptor()
            : reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
        if (fd.isValid() && data) {
            ClipboardTransfer::writeAll(fd.fileDescriptor(), *data, ClipboardTransfer::transferLimit);
            written = true;
        }
    }
    // Sent with false too, when no format matched or mutter gave no pipe, so that mutter hears the
    // end of each serial.
    call(QStringLiteral("SelectionWriteDone"), {serial, written});
}

} // namespace zorvi

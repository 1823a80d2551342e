#pragma once

#include "Platform/Clipboard/ClipboardItem.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace zorvi {

// mutter's remote desktop on the session bus, and its sessions' interface.
inline const QString mutterRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
inline const QString mutterRemoteDesktopSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

// Hands what we hold on mutter's clipboard to the clients that ask for it, on
// a thread of its own. A client waits for the data only so long (a Qt field
// on Wayland one second), and the main thread may be in a blocking call
// meanwhile: the portal's keys are sent one answered call at a time, and a
// field asks for the text at the paste key's press, while the release is
// still on its way.
class MutterClipboardServer final : public QObject {
    Q_OBJECT
public:
    MutterClipboardServer(QDBusConnection bus, QString session);
    ~MutterClipboardServer() override;

    // What every request from now on is answered with; any thread.
    void serve(ClipboardItem item);
    // How many requests came so far; any thread.
    std::int64_t requests() const { return m_requests.load(); }

Q_SIGNALS:
    // A client asked for the data: emitted on the serving thread as the
    // request arrives, before it is answered.
    void requested();

private Q_SLOTS:
    void transfer(const QString& mimeType, uint serial);

private:
    QDBusConnection m_bus;
    const QString m_session;
    std::mutex m_lock;
    ClipboardItem m_served {};
    std::atomic<std::int64_t> m_requests {0};
    QThread m_thread;
};

} // namespace zorvi

#pragma once

#include <QDBusConnection>
#include <QString>

namespace zorvi::DesktopPortal {

// The desktop portal on the session bus: its name, its one object, and the
// interfaces of the request and session objects it makes for its callers.
inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
inline const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// Where the portal answers a request that `bus` makes with `token`: under
// the connection's unique name, its dots made underscores.
QString requestPath(const QDBusConnection& bus, const QString& token);

} // namespace zorvi::DesktopPortal

/*
 * Builds the object path on which a portal request is answered.
 */
#include "Platform/Session/DesktopPortal.h"

namespace zorvi::DesktopPortal {

QString requestPath(const QDBusConnection& bus, const QString& token)
{
    // Drops the leading colon: ":1.42" becomes "1.42", then "1_42" in the path.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return path + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

} // namespace zorvi::DesktopPortal

#include "Platform/Session/DesktopAppearance.h"

#include "Platform/Session/DesktopPortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <optional>

namespace zorvi::app {

namespace {

const QString& appearancePortalService = DesktopPortal::service;
const QString& appearancePortalPath = DesktopPortal::path;
const QString appearancePortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal's Read wraps the value in one variant more than ReadOne and the
// signal do; unwrap as many as there are.
std::optional<uint> colorSchemeValue(QVariant value)
{
    for (int depth = 0;
         depth < 4 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}

} // namespace

DesktopAppearance::DesktopAppearance(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // The slot's variant type must be known by name before the first connection
    // of the process, or Qt refuses to connect it.
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(appearancePortalService, appearancePortalPath, appearancePortalSettings,
        QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    read();
}

Appearance DesktopAppearance::fromColorScheme(uint value)
{
    return value == 1 ? Appearance::dark : Appearance::light;
}

void DesktopAppearance::read()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        appearancePortalService, appearancePortalPath, appearancePortalSettings, QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    // Asynchronous: a desktop without a portal must not hold up the start.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusMessage reply = finished->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        if (const auto scheme = colorSchemeValue(reply.arguments().constFirst())) {
            m_answered = true;
            set(fromColorScheme(*scheme));
        }
    });
}

void DesktopAppearance::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    if (const auto scheme = colorSchemeValue(value.variant())) {
        m_answered = true;
        set(fromColorScheme(*scheme));
    }
}

void DesktopAppearance::set(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    Q_EMIT changed(appearance);
}

} // namespace zorvi::app

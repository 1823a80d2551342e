/*
 * Talks to KDE's global shortcut service over blocking session bus calls. Looking up a component
 * walks the service's components until one lists the shortcut; the name found is what bind needs
 * to address that shortcut. The key sequence type and its two stream operators exist so that bind
 * can send a key in the service's own wire format.
 */
#include "KWinShortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>
#include <QStringList>

namespace zorvi::test {
namespace {

const QString kglobalaccel = QStringLiteral("org.kde.kglobalaccel");

QDBusMessage kglobalaccelCall(const QString& path, const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(kglobalaccel, path, interface, method);
}

// One key sequence as KDE sends it: up to four keys, unused ones 0.
struct KeySequence {
    QList<int> keys;
};

// The keys go inside a structure, an array of integers within it; reading must open and close the
// same structure in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const KeySequence& sequence)
{
    argument.beginStructure();
    argument << sequence.keys;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KeySequence& sequence)
{
    argument.beginStructure();
    argument >> sequence.keys;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace zorvi::test

// Stands outside the namespaces, as the macro requires, and before bind puts the type into a
// QVariant.
Q_DECLARE_METATYPE(zorvi::test::KeySequence)

namespace zorvi::test::KWinShortcuts {

QString componentWith(const QString& shortcut)
{
    const QDBusMessage all = QDBusConnection::sessionBus().call(kglobalaccelCall(
        QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("allComponents")));
    for (const QDBusObjectPath& component : qdbus_cast<QList<QDBusObjectPath>>(all.arguments().value(0))) {
        const QDBusMessage names = QDBusConnection::sessionBus().call(kglobalaccelCall(
            component.path(), QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("shortcutNames")));
        // The bus path ends in the component's name: a path ending in "/component/abc" yields
        // "abc".
        if (names.arguments().value(0).toStringList().contains(shortcut))
            return component.path().section(QLatin1Char('/'), -1);
    }
    return {};
}

bool bind(const QString& component, const QString& shortcut, int key)
{
    // Both the sequence and the list of them must be registered before the call is sent, or Qt
    // D-Bus cannot marshal the argument.
    qDBusRegisterMetaType<KeySequence>();
    qDBusRegisterMetaType<QList<KeySequence>>();
    QDBusMessage set = kglobalaccelCall(QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
        QStringLiteral("setForeignShortcutKeys"));
    // The action is named by four strings, the two ids and then their display names; the ids serve
    // for both. The single sequence holds one key, padded with zeros to four.
    set << QStringList {component, shortcut, component, shortcut}
        << QVariant::fromValue(QList<KeySequence> {KeySequence {{key, 0, 0, 0}}});
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
}

} // namespace zorvi::test::KWinShortcuts

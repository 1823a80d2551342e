/*
 * Writes the layout list to kxkbrc, signals the reload over D-Bus, and waits until a Wayland
 * client sees the new keymap. Only then, and only for an active layout that is not the first, does
 * it switch by index and read the index back.
 */
#include "KWinLayout.h"

#include "AppTestSupport/EventLoop.h"
#include "Wayland/ClientLayout.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace zorvi::test::KWinLayout {

bool use(const std::string& layouts, const std::string& active)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(path);
    QFile file(path + QStringLiteral("/kxkbrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("[Layout]\nLayoutList=" + QByteArray::fromStdString(layouts) + "\nUse=true\n");
    // Closing flushes the list to disk; the reload signal must come after it, or the old or an
    // empty file could be read.
    file.close();
    QDBusConnection::sessionBus().send(QDBusMessage::createSignal(
        QStringLiteral("/Layouts"), QStringLiteral("org.kde.keyboard"), QStringLiteral("reloadConfig")));
    const QStringList names = QString::fromStdString(layouts).split(QLatin1Char(','));
    // KWin names its layouts on the bus only while it has more than one: the
    // keymap it hands clients tells.
    const bool loaded = ClientLayout::shows(layouts);
    // With "us,ara" and "ara" the index is 1. A name not in the list gives -1, which as uint
    // becomes the largest value and fails the size check below.
    const auto index = static_cast<uint>(names.indexOf(QString::fromStdString(active)));
    if (!loaded || active.empty() || index == 0)
        return loaded;
    if (index >= static_cast<uint>(names.size()))
        return false;
    const auto keyboardLayouts = [](const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.keyboard"),
            QStringLiteral("/Layouts"), QStringLiteral("org.kde.KeyboardLayouts"), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    };
    // KWin puts its layouts on the bus a moment after it read the list.
    return waitUntil(
               [&] { return keyboardLayouts(QStringLiteral("setLayout"), {index}).arguments().value(0).toBool(); },
               10000)
        && waitUntil(
            [&] { return keyboardLayouts(QStringLiteral("getLayout"), {}).arguments().value(0).toUInt() == index; },
            10000);
}

} // namespace zorvi::test::KWinLayout

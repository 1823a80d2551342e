#include "KWinLayout.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/Wayland/WaylandConnection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <map>

namespace zorvi::test::KWinLayout {

namespace {

// What the key a US keyboard has Q on gives in each layout, to tell them apart.
const std::map<std::string, std::uint32_t> onTheQKey {
    {"us", XKB_KEY_q}, {"fr", XKB_KEY_a}, {"ara", XKB_KEY_Arabic_dad}};
constexpr std::uint32_t qKey = 16;

} // namespace

bool use(const std::string& layouts, const std::string& active)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(path);
    QFile file(path + QStringLiteral("/kxkbrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("[Layout]\nLayoutList=" + QByteArray::fromStdString(layouts) + "\nUse=true\n");
    file.close();
    QDBusConnection::sessionBus().send(QDBusMessage::createSignal(
        QStringLiteral("/Layouts"), QStringLiteral("org.kde.keyboard"), QStringLiteral("reloadConfig")));
    const QStringList names = QString::fromStdString(layouts).split(QLatin1Char(','));
    // KWin names its layouts on the bus only while it has more than one: the
    // keymap it hands clients tells.
    const auto symbol = onTheQKey.find(names.first().toStdString());
    if (symbol == onTheQKey.end())
        return false;
    // Ended with the application object, whose event loop reads its events.
    static WaylandConnection* connection = [] {
        qAddPostRoutine([] { delete connection; });
        return new WaylandConnection();
    }();
    const bool loaded = waitUntil(
        [&] {
            const auto& keymap = connection->keymap();
            const auto stroke = keymap ? keymap->find(symbol->second) : std::nullopt;
            return stroke && stroke->evdevKeyCode == qKey && stroke->layout == 0 && stroke->levelModifiers == 0
                && keymap->layoutCount() == static_cast<std::uint32_t>(names.size());
        },
        10000);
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

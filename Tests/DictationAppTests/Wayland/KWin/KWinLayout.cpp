#include "KWinLayout.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/Wayland/WaylandConnection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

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

bool use(const std::string& layout)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(path);
    QFile file(path + QStringLiteral("/kxkbrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("[Layout]\nLayoutList=" + QByteArray::fromStdString(layout) + "\nUse=true\n");
    file.close();
    QDBusConnection::sessionBus().send(QDBusMessage::createSignal(
        QStringLiteral("/Layouts"), QStringLiteral("org.kde.keyboard"), QStringLiteral("reloadConfig")));
    // KWin names its layouts on the bus only while it has more than one: the
    // keymap it hands clients tells.
    const auto symbol = onTheQKey.find(layout);
    if (symbol == onTheQKey.end())
        return false;
    // Ended with the application object, whose event loop reads its events.
    static WaylandConnection* connection = [] {
        qAddPostRoutine([] { delete connection; });
        return new WaylandConnection();
    }();
    return waitUntil(
        [&] {
            const auto& keymap = connection->keymap();
            const auto stroke = keymap ? keymap->find(symbol->second) : std::nullopt;
            return stroke && stroke->evdevKeyCode == qKey && stroke->levelModifiers == 0;
        },
        10000);
}

} // namespace zorvi::test::KWinLayout

#include "Wayland/ClientLayout.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/Wayland/WaylandConnection.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <map>

namespace zorvi::test::ClientLayout {

namespace {

// What the key a US keyboard has Q on gives in each layout, to tell them apart.
const std::map<std::string, std::uint32_t> onTheQKey {
    {"us", XKB_KEY_q}, {"fr", XKB_KEY_a}, {"ara", XKB_KEY_Arabic_dad}};
constexpr std::uint32_t qKey = 16;

} // namespace

bool shows(const std::string& layouts, int timeoutMs)
{
    const QStringList names = QString::fromStdString(layouts).split(QLatin1Char(','));
    const auto symbol = onTheQKey.find(names.first().toStdString());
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
            return stroke && stroke->evdevKeyCode == qKey && stroke->layout == 0 && stroke->levelModifiers == 0
                && keymap->layoutCount() == static_cast<std::uint32_t>(names.size());
        },
        timeoutMs);
}

} // namespace zorvi::test::ClientLayout

#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/OfflineSettingsStore.h"
#include "Desktop/StandInTrayWatcher.h"
#include "Models/SettingsStoreObject.h"
#include "Tray/MenuBar.h"
#include "Twins/InMemoryDefaults.h"
#include "Windows/MainWindowController.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>
#include <gmock/gmock.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

// One entry of an exported menu layout.
struct TrayMenuEntry {
    int id {0};
    QString label;
    QString type;
    bool visible {true};
};

// Reads a "(ia{sv}av)" layout node and its children, depth first.
void readTrayLayout(const QDBusArgument& argument, std::vector<TrayMenuEntry>& out)
{
    TrayMenuEntry entry;
    QVariantMap properties;
    argument.beginStructure();
    argument >> entry.id >> properties;
    entry.label = properties.value(QStringLiteral("label")).toString();
    entry.type = properties.value(QStringLiteral("type")).toString();
    entry.visible = properties.value(QStringLiteral("visible"), true).toBool();
    if (entry.id != 0)
        out.push_back(entry);
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        readTrayLayout(child.variant().value<QDBusArgument>(), out);
    }
    argument.endArray();
    argument.endStructure();
}

// The tray item on a desktop whose session bus has a tray host: the item
// registers with the host's watcher, exports its menu, and a choice made
// through the bus reaches the application.
class TrayMenuOnDesktopTest : public testing::Test {
protected:
    TrayMenuOnDesktopTest()
        : windows(std::make_unique<MainWindowController>(*store))
    { }

    // A call on the test's own connection that the event loop completes.
    std::optional<QDBusMessage> call(const QString& service, const QString& path, const QString& interface,
        const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message);
        if (!waitUntil([&] { return pending.isFinished(); }))
            return std::nullopt;
        return pending.reply();
    }

    test::OfflineSettingsStore store;
    std::unique_ptr<MainWindowController> windows;
    QDBusConnection client {QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-test"))};
};

TEST_F(TrayMenuOnDesktopTest, itemRegistersListsItsRowsAndOpenZorviShowsTheMainWindow)
{
    QThread watcherThread;
    watcherThread.start();
    test::StandInTrayWatcher* watcher = test::StandInTrayWatcher::startOn(watcherThread);
    const auto stopWatcher = qScopeGuard([&] {
        if (watcher)
            watcher->finish();
        watcherThread.quit();
        watcherThread.wait();
    });
    ASSERT_NE(watcher, nullptr);

    MenuBar bar({
        .onPasteAgain = {},
        .onCopyLast = {},
        .onOpenZorvi = [this] { windows->show(); },
        .onSettings = {},
        .onPermissions = {},
        .onToggleLogin = {},
    });
    bar.setAccount({AppMenuAccount::SignedIn {"sam@example.com"}});
    bar.setStatus(QStringLiteral("Ready"));
    bar.showInTray();
    ASSERT_TRUE(waitUntil([&] { return !watcher->registeredItems().isEmpty(); }))
        << "the item registers with the watcher";
    const QString item = watcher->registeredItems().front();

    const auto menuPath
        = call(item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")});
    ASSERT_TRUE(menuPath && menuPath->type() == QDBusMessage::ReplyMessage);
    const QString path = menuPath->arguments().at(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    ASSERT_FALSE(path.isEmpty());

    const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
    ASSERT_TRUE(call(item, path, menuInterface, QStringLiteral("AboutToShow"), {0}));
    std::vector<TrayMenuEntry> entries;
    ASSERT_TRUE(waitUntil([&] {
        entries.clear();
        const auto layout = call(item, path, menuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
        if (!layout || layout->type() != QDBusMessage::ReplyMessage)
            return false;
        readTrayLayout(layout->arguments().at(1).value<QDBusArgument>(), entries);
        return std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.label == "Open Zorvi"; });
    }));

    std::vector<std::string> labels;
    int openId = 0;
    for (const TrayMenuEntry& entry : entries) {
        if (!entry.visible)
            continue;
        labels.push_back(entry.type == QLatin1String("separator") ? "-" : entry.label.toStdString());
        if (entry.label == QLatin1String("Open Zorvi"))
            openId = entry.id;
    }
    EXPECT_THAT(labels,
        testing::ElementsAre("Ready", "-", "Open Zorvi", "Paste last transcript", "Copy last transcript", "-",
            "Keyboard shortcuts…", "Help center", "Share feedback", "Talk to support", "-",
            "Signed in as sam@example.com", "Sign out", "-", "Start when I log in", "-", "Quit Zorvi"));

    ASSERT_TRUE(call(item, path, menuInterface, QStringLiteral("Event"),
        {openId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0U}));
    EXPECT_TRUE(waitUntil([&] { return windows->window() != nullptr && windows->window()->isVisible(); }))
        << "choosing Open Zorvi shows the main window";
}

} // namespace
} // namespace zorvi::app

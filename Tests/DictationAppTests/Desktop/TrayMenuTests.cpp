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
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>
#include <gmock/gmock.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

// One entry of an exported menu layout.
struct TrayMenuEntry {
    // Zero is the menu's root, which is never stored as an entry.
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
    // The menu protocol leaves out properties that have their default value, so a missing
    // "visible" means shown.
    entry.visible = properties.value(QStringLiteral("visible"), true).toBool();
    // The root is only a container, so it is skipped while its children are still read. A root
    // holding 1 and 2, with 3 below 2, gives 1, 2, 3.
    if (entry.id != 0)
        out.push_back(entry);
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Each child comes wrapped in a variant that holds another node of the same shape.
        // Children are appended to the same flat list, so the nesting is lost but the order on
        // screen is kept.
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
        // A blocking call would stop the event loop that has to produce the answer. An error reply
        // also counts as finished, so callers that need a result check the message type; nullopt
        // means only that the wait ran out.
        QDBusPendingCall pending = client.asyncCall(message);
        if (!waitUntil([&] { return pending.isFinished(); }))
            return std::nullopt;
        return pending.reply();
    }

    // Declared before the controller, which is built on it, so it is also destroyed after it.
    test::OfflineSettingsStore store;
    std::unique_ptr<MainWindowController> windows;
    QDBusConnection client {QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-test"))};
};

TEST_F(TrayMenuOnDesktopTest, itemRegistersListsItsRowsAndOpenZorviShowsTheMainWindow)
{
    // Declared before the menu bar, so the watcher is on the bus before the item looks for it and
    // is still there when the item goes.
    const test::RunningTrayWatcher running;
    test::StandInTrayWatcher* watcher = running.watcher();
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
    // Properties.Get wraps every value in a variant, and the one inside holds the object path at
    // which the menu is exported.
    const QString path = menuPath->arguments().at(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    ASSERT_FALSE(path.isEmpty());

    const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
    ASSERT_TRUE(call(item, path, menuInterface, QStringLiteral("AboutToShow"), {0}));
    std::vector<TrayMenuEntry> entries;
    ASSERT_TRUE(waitUntil([&] {
        // The reader appends, so each new attempt must start from an empty list or rows would be
        // counted twice.
        entries.clear();
        // Asks for the layout from the root (0), to unlimited depth (-1), with all properties (an
        // empty list). In the reply, argument 0 is the revision and argument 1 the root node.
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
        // Separators are told by their type and written as "-", so the expected list below checks
        // the grouping as well as the labels.
        labels.push_back(entry.type == QLatin1String("separator") ? "-" : entry.label.toStdString());
        if (entry.label == QLatin1String("Open Zorvi"))
            openId = entry.id;
    }
    EXPECT_THAT(labels,
        testing::ElementsAre("Ready", "-", "Open Zorvi", "Paste last transcript", "Copy last transcript", "-",
            "Keyboard shortcuts…", "Help center", "Share feedback", "Talk to support", "-",
            "Signed in as sam@example.com", "Sign out", "-", "Start when I log in", "-", "Quit Zorvi"));

    // The argument types must match the signature "isvu": the data is wrapped explicitly to travel
    // as a variant, and 0U makes the timestamp unsigned.
    ASSERT_TRUE(call(item, path, menuInterface, QStringLiteral("Event"),
        {openId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0U}));
    EXPECT_TRUE(waitUntil([&] { return windows->window() != nullptr && windows->window()->isVisible(); }))
        << "choosing Open Zorvi shows the main window";
}

// A panel draws an item named by an installed icon as its theme draws icons;
// pixmaps alone it draws as they are, dark on a dark panel. At rest the item
// names the installed symbolic icon; a dictation's states are drawn.
TEST_F(TrayMenuOnDesktopTest, itemNamesTheInstalledIconAtRestAndDrawsTheDictationsStates)
{
    // A throwaway icon theme containing just the symbolic icon makes the name resolvable whatever
    // is installed on the machine.
    QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    const QDir theme(icons.filePath(QStringLiteral("hicolor")));
    ASSERT_TRUE(theme.mkpath(QStringLiteral("48x48/apps")));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The index is what makes the folder a theme: its directory entry must match the path created
    // above, and its size the 48 pixel image saved below.
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n");
    index.close();
    QImage square(48, 48, QImage::Format_ARGB32);
    square.fill(QColor(199, 62, 29));
    // Theme lookup goes by file name without the extension, so the file has to carry exactly the
    // name the application asks for.
    ASSERT_TRUE(square.save(theme.filePath(QStringLiteral("48x48/apps/%1.png").arg(BrandMark::symbolicIconName()))));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    // The temporary folder goes first, so its icons are found ahead of those in an installed
    // "hicolor".
    QIcon::setThemeSearchPaths(QStringList {icons.path()} + searchPaths);
    QIcon::setThemeName(QStringLiteral("hicolor"));
    // The icon theme is shared by the whole process, so it is put back even when an assertion
    // leaves the test early. Being declared after the folder, the guard runs before the folder is
    // removed.
    const auto restoreTheme = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    });

    const test::RunningTrayWatcher running;
    test::StandInTrayWatcher* watcher = running.watcher();
    ASSERT_NE(watcher, nullptr);

    MenuBar bar({});
    bar.showInTray();
    ASSERT_TRUE(waitUntil([&] { return !watcher->registeredItems().isEmpty(); }));
    const QString item = watcher->registeredItems().front();
    // Asks the item afresh on every call, so the waits below see a change once the item reports
    // it. Without a proper reply the result is an invalid variant.
    const auto property = [&](const char* name) -> QVariant {
        const auto reply
            = call(item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"), {QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(name)});
        if (!reply || reply->type() != QDBusMessage::ReplyMessage)
            return {};
        return reply->arguments().at(0).value<QDBusVariant>().variant();
    };
    const auto pixmapCount = [&] {
        const QVariant pixmaps = property("IconPixmap");
        // Gives -1 when the property could not be read as a D-Bus structure, which keeps that
        // apart from an empty list of pixmaps; both fail the checks for more than zero.
        if (!pixmaps.canConvert<QDBusArgument>())
            return -1;
        const QDBusArgument argument = pixmaps.value<QDBusArgument>();
        int count = 0;
        argument.beginArray();
        while (!argument.atEnd()) {
            int width = 0;
            int height = 0;
            QByteArray bytes;
            argument.beginStructure();
            // Every field has to be read in order, even though only the number of pixmaps matters,
            // for the loop to move on to the next one. An item offering two sizes gives 2.
            argument >> width >> height >> bytes;
            argument.endStructure();
            ++count;
        }
        argument.endArray();
        return count;
    };

    const QString installed = BrandMark::symbolicIconName();
    EXPECT_TRUE(waitUntil([&] { return property("IconName").toString() == installed; }))
        << property("IconName").toString().toStdString();
    EXPECT_GT(pixmapCount(), 0) << "the pixmaps stay for hosts that cannot look the name up";

    bar.setIcon(BrandMark::IconState::recording);
    EXPECT_TRUE(waitUntil([&] { return property("IconName").toString() != installed; }))
        << "a dictation's state is drawn, not the resting icon";
    EXPECT_GT(pixmapCount(), 0);
    // Returning to idle must bring the name back, which shows that the drawn state does not stick.
    bar.setIcon(BrandMark::IconState::idle);
    EXPECT_TRUE(waitUntil([&] { return property("IconName").toString() == installed; }));
}

} // namespace
} // namespace zorvi::app

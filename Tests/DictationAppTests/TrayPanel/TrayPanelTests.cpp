#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/PanelContrast.h"
#include "Glyphs/BrandMark.h"
#include "Tray/MenuBar.h"
#include "TrayPanel/XfcePanel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace zorvi::app {
namespace {

using test::ShownMark;
using test::waitUntilCheckingEvery;

struct PanelTheme {
    const char* name;
    const char* gtkTheme;
};

void PrintTo(const PanelTheme& theme, std::ostream* out)
{
    *out << theme.gtkTheme;
}

// The icon set where `make install` puts it, in the private desktop's data
// folder: the panel looks the tray's icon up by name there.
std::optional<QString> installIcons()
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        return QStringLiteral("XDG_DATA_HOME is not set: the test runs on the private desktop of with-desktop.sh");
    QTemporaryDir set;
    if (!set.isValid() || !BrandMark::writeIconset(set.path()).complete())
        return QStringLiteral("cannot write the icon set");
    const QDir icons(QString::fromLocal8Bit(dataHome) + QStringLiteral("/icons"));
    for (const BrandMark::IconFile& file : BrandMark::iconSetFiles()) {
        if (!file.path.startsWith(QStringLiteral("hicolor/")))
            continue;
        const QString target = icons.filePath(file.path);
        QFile::remove(target);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(QDir(set.path()).filePath(file.path), target))
            return QStringLiteral("cannot install ") + target;
    }
    return std::nullopt;
}

QImage grabbed(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The panel as grabbed, and the icon's part of it eight times over, beside
// the test program (ZORVI_TRAY_PANEL_SHOTS names another folder).
void keep(const QImage& panel, const ShownMark& mark, const QString& name)
{
    const QByteArray named = qgetenv("ZORVI_TRAY_PANEL_SHOTS");
    const QDir folder(named.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(named));
    QDir().mkpath(folder.path());
    const QString stem = folder.filePath(QStringLiteral("tray-panel-") + name);
    panel.save(stem + QStringLiteral(".png"));
    if (!mark.box.isEmpty()) {
        const QRect around = mark.box.adjusted(-8, -4, 8, 4) & panel.rect();
        panel.copy(around).scaled(around.size() * 8).save(stem + QStringLiteral("-icon.png"));
    }
}

// Waits for the panel to show the item, keeps the grab as `name`, and
// checks that the item's mark stands out from the panel beside it.
void expectStandsOut(test::XfcePanel& panel, const QString& name)
{
    // A few odd pixels (a border, a separator) are no icon: a 16-pixel mark
    // covers more than 40. Its half-covered edges, of a mid-dark ink on a
    // light panel, fall just short of 3:1; a mark lost on its panel has none.
    QImage shown;
    ShownMark mark;
    const bool standsOut = waitUntilCheckingEvery(100, [&] {
        shown = grabbed(panel.geometry());
        mark = test::shownMark(shown);
        return mark.covered >= 40 && mark.share() >= 0.8;
    });
    keep(shown, mark, name);
    EXPECT_TRUE(standsOut) << "of " << mark.covered << " pixels of the mark at " << mark.box.x() << "," << mark.box.y()
                           << " " << mark.box.width() << "x" << mark.box.height() << ", " << mark.standing
                           << " stand out from the panel's " << mark.panel.name().toStdString() << "\n"
                           << panel.log().toStdString();
}

// The panel's own notification area under a dark and a light theme: the
// item it shows for the application at rest stands out from the panel
// beside it. Qt chooses the item's route once per process, when it makes
// the first one: each route runs in a process of its own (CMakeLists.txt).
class TrayIconOnPanel : public testing::TestWithParam<PanelTheme> {
protected:
    void SetUp() override
    {
        const auto notInstalled = installIcons();
        ASSERT_FALSE(notInstalled) << notInstalled->toStdString();
    }

    QString name(const char* route) const
    {
        return QLatin1String(route) + QLatin1Char('-') + QLatin1String(GetParam().name);
    }

    test::XfcePanel panel {QString::fromLatin1(GetParam().gtkTheme)};
};

// The panel's status-notifier host is up before the item is made, as when
// the application starts in a running session: the panel draws the icon it
// finds by our name, in its theme's colours.
TEST_P(TrayIconOnPanel, fromItsStatusNotifierHostStandsOut)
{
    const auto failure = panel.start();
    ASSERT_FALSE(failure) << failure->toStdString() << "\n" << panel.log().toStdString();
    MenuBar bar(MenuBar::Fixed {});
    bar.showInTray();
    ASSERT_TRUE(waitUntilCheckingEvery(100, [&] { return !panel.registeredItems().isEmpty(); }))
        << "the item joins the panel's status-notifier host";
    expectStandsOut(panel, name("notifier"));
}

// The item is made before any panel runs, as when the application starts
// first at login: it waits for an X tray, which names no colours yet, and
// the panel embeds the image drawn for any panel.
TEST_P(TrayIconOnPanel, embeddedInItsXTrayStandsOut)
{
    MenuBar bar(MenuBar::Fixed {});
    bar.showInTray();
    const auto failure = panel.start();
    ASSERT_FALSE(failure) << failure->toStdString() << "\n" << panel.log().toStdString();
    expectStandsOut(panel, name("xembed"));
    EXPECT_TRUE(panel.registeredItems().isEmpty()) << "the item is the X tray's, not the status-notifier host's";
}

INSTANTIATE_TEST_SUITE_P(Themes, TrayIconOnPanel,
    testing::Values(PanelTheme {"dark", "Adwaita:dark"}, PanelTheme {"light", "Adwaita"}),
    [](const testing::TestParamInfo<PanelTheme>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvi::app

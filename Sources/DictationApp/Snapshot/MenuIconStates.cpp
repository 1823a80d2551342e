/*
 * Builds a view of the application's menus and renders its icon and tray images to PNG bytes. The
 * work sits in closures, so listing the states and files draws nothing yet. The menu view is made
 * from the menus that MainMenu builds, and takes ownership of them. The tray images come from a
 * loop over variants, appearances and scales, each painted on a flat grey and then encoded.
 */
#include "Snapshot/MenuIconStates.h"

#include "Glyphs/BrandMark.h"
#include "QtSupport/LocalText.h"
#include "Snapshot/MenuColumns.h"
#include "Snapshot/Snapshot.h"
#include "Tray/MainMenu.h"

#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <array>
#include <cmath>

namespace zorvi::app {

namespace {

struct TrayVariant {
    const char* name;
    BrandMark::IconState state;
    float level;
};

// The two recording variants share one state and differ only in level, which shows how the mark
// answers to sound.
constexpr std::array<TrayVariant, 4> trayVariants {{
    {"idle", BrandMark::IconState::idle, 0},
    {"recording-quiet", BrandMark::IconState::recording, 0},
    {"recording-loud", BrandMark::IconState::recording, 0.8F},
    {"problem", BrandMark::IconState::problem, 0},
}};

constexpr std::array<int, 3> trayScales {1, 2, 8};

std::optional<QByteArray> pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The checks run left to right, so nothing is saved into a buffer that did not open. A failure
    // gives no value instead of empty or partial bytes.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

// The tray image over the panel's grey, in the panel's ink, at 18 × scale pixels.
std::optional<QByteArray> trayImage(const TrayVariant& variant, Appearance appearance, int scale)
{
    // Scale 8 gives a square of 144 pixels. The mark is asked for at this final size, so it is not
    // enlarged afterwards.
    const int pixels = 18 * scale;
    const bool dark = appearance == Appearance::dark;
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    // Dark gives 0.16 × 255 = 40.8, rounded to 41; light gives 237.15, rounded to 237.
    const int grey = static_cast<int>(std::lround((dark ? 0.16 : 0.93) * 255));
    image.fill(QColor(grey, grey, grey));
    QPainter painter(&image);
    painter.drawImage(
        QPoint(0, 0), BrandMark::menuBarImage(variant.state, variant.level, dark ? Qt::white : Qt::black, pixels));
    // Painting has to end before the image is read for encoding.
    painter.end();
    return pngOf(image);
}

// The menus of the main window in the language and the desktop actions, owned by the view.
QWidget* mainMenuView(Lang lang)
{
    // This object is gone when the function returns; the bar and the launcher menu live on because
    // the view takes them over below.
    MainMenu menus;
    menus.setLang(lang);
    MainMenu::Built built = menus.build();
    std::unique_ptr<QMenu> launcher = menus.dockMenu();
    std::vector<MenuColumns::Column> columns;
    // A bar entry without a menu gets no column. The columns keep plain pointers to the menus,
    // which is why the whole bar must live as long as the view.
    for (QAction* item : built.bar->actions())
        if (item->menu())
            columns.push_back({item->text().remove(QLatin1Char('&')), item->menu()});
    // The desktop actions' column: what a launcher offers on the application's icon.
    columns.push_back({localText(K::menuLauncher, lang), launcher.get()});
    auto* view = new MenuColumns(std::move(columns), lang == Lang::ar);
    // The view keeps the menus it draws; they are never shown themselves.
    for (QWidget* menu : {static_cast<QWidget*>(built.bar.release()), static_cast<QWidget*>(launcher.release())}) {
        // Qt shows a parent's children along with it unless they were hidden explicitly, so hide()
        // follows the change of parent; without it the bar could appear over the drawn columns.
        menu->setParent(view);
        menu->hide();
    }
    return view;
}

} // namespace

std::vector<SnapshotState> MenuIconStates::states()
{
    // No size is given here, since MenuColumns fixes its own from the columns. The store is not
    // used.
    return {{"main-menu", QSize(0, 0), [](SettingsStoreObject&, Lang lang) { return mainMenuView(lang); }}};
}

std::vector<SnapshotFiles> MenuIconStates::files()
{
    return {
        {"app-icon",
            [] {
                return std::vector<SnapshotFile> {{QStringLiteral("app-icon.png"), BrandMark::appIconPNG(1024)}};
            }},
        {"menu-bar",
            [] {
                std::vector<SnapshotFile> written;
                // Four variants at three scales make twelve files for each appearance. The names
                // fill %1 and %2 in one call, which leaves %3 for the scale in the next.
                for (const TrayVariant& variant : trayVariants)
                    for (const Appearance appearance : Snapshot::appearances)
                        for (const int scale : trayScales)
                            written.push_back({QStringLiteral("menubar-%1-%2@%3x.png")
                                                   .arg(QString::fromLatin1(variant.name),
                                                       appearance == Appearance::dark ? QStringLiteral("dark")
                                                                                      : QStringLiteral("light"))
                                                   .arg(scale),
                                trayImage(variant, appearance, scale)});
                return written;
            }},
    };
}

} // namespace zorvi::app

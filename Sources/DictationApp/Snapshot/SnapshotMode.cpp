/*
 * Carries the snapshot mode from the folder argument to the process status: it settles the
 * environment, builds a QApplication with a fixed locale, font and icon theme, and hands the
 * driver its filter and groups. The environment must be settled first, because Qt reads these
 * variables while the application object starts. Failures come back together in the run's result
 * and are printed once drawing has ended.
 */
#include "Snapshot/SnapshotMode.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/FontLoader.h"
#include "Kit/Text/Typography.h"
#include "Snapshot/Snapshot.h"
#include "Support/LogLine.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <iostream>

namespace zorvi::app::SnapshotMode {

namespace {

// Settings of the environment that would change sizes or fonts of the images.
constexpr const char* snapshotScalingVariables[] = {
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_FONT_DPI",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
};

} // namespace

int run(int& argc, char** argv, const QString& folder)
{
    if (folder.isEmpty()) {
        std::cerr << "zorvi: --snapshot needs the folder to write the images into\n";
        return 2;
    }
    // Drawn off screen, the same on every machine and with no desktop at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Removed from this process only, so a scaled desktop session cannot change the pixel size or
    // text metrics of the images.
    for (const char* variable : snapshotScalingVariables)
        qunsetenv(variable);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvi"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    FontLoader::registerBundledFonts(Diagnostics::standardError());
    QApplication::setFont(Typography::readexPro(13, FontWeight::regular));
    SystemSymbol::useAdwaitaTheme();

    // `renderAll` gets a view into this string, so the string must outlive the call. An unset
    // variable is passed on as `nullopt`, not as an empty filter.
    const std::optional<std::string> filter = Snapshot::environmentFilter();
    const SnapshotRun result = Snapshot::renderAll(
        folder, filter ? std::optional<std::string_view>(*filter) : std::nullopt, Snapshot::groups());
    for (const SnapshotFailure& failure : result.failures)
        std::cerr << "zorvi: snapshot: " << logLine(failure.path.toStdString() + ": " + failure.reason.toStdString())
                  << '\n';
    if (!result.succeeded())
        return 1;
    std::cout << "Snapshots written to " << QDir(folder).absolutePath().toStdString() << std::endl;
    return 0;
}

} // namespace zorvi::app::SnapshotMode

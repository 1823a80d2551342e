#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <vector>

// Runs the application's snapshot mode as a user would, and checks what it
// leaves in the folder.
namespace {

struct SnapshotModeRun {
    int status {-1};
    QString out;
    QString err;
};

SnapshotModeRun runSnapshotMode(
    const QStringList& arguments, const QString& only = {}, const QString& timeZone = QStringLiteral("UTC"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("SNAPSHOT_ONLY"));
    if (!only.isNull())
        environment.insert(QStringLiteral("SNAPSHOT_ONLY"), only);
    environment.insert(QStringLiteral("TZ"), timeZone);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZORVI_EXECUTABLE), arguments);
    // However long the states take to draw: the test's own time limit bounds it.
    if (!process.waitForFinished(-1))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

const QStringList snapshotVariants {QStringLiteral("-en-light.png"), QStringLiteral("-en-dark.png"),
    QStringLiteral("-ar-light.png"), QStringLiteral("-ar-dark.png")};

// The mean x of the pixels close to the colour, as a share of the width.
double snapshotColourCentre(const QImage& image, QColor colour)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 12) {
                sum += x;
                ++count;
            }
        }
    }
    return count == 0 ? -1 : sum / count / image.width();
}

// A few states of every kind of group: the whole gallery is `make snapshots`.
TEST(SnapshotModeTests, WritesTheChosenStatesInBothLanguagesAndAppearancesAsPngs)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A folder that does not exist yet, two levels down.
    const QString folder = temporary.filePath(QStringLiteral("out/snapshots"));
    const SnapshotModeRun run = runSnapshotMode({QStringLiteral("--snapshot"), folder},
        QStringLiteral("gallery-buttons,gallery-main-window,gallery-tray-menu,icon-rest,changes-narrow,sheet-duplicate,"
                       "share-png-words,whatsnew,main-menu,app-icon"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Snapshots written to ") + QDir(folder).absolutePath() + QLatin1Char('\n'));
    const QDir written(folder);

    const QList<std::pair<QString, QSize>> frames {
        {QStringLiteral("gallery-main-window"), {2000, 1400}},
        {QStringLiteral("changes-narrow"), {648, 920}},
        {QStringLiteral("sheet-duplicate"), {880, 840}},
        // The picture a user saves, whatever the pixel ratio of the views.
        {QStringLiteral("share-png-words"), {1080, 1080}},
    };
    for (const auto& [state, frame] : frames) {
        for (const QString& variant : snapshotVariants) {
            QImageReader reader(written.filePath(state + variant));
            EXPECT_EQ(reader.format(), QByteArray("png")) << (state + variant).toStdString();
            EXPECT_EQ(reader.read().size(), frame) << (state + variant).toStdString();
        }
    }
    for (const QString& state : {QStringLiteral("gallery-buttons"), QStringLiteral("gallery-tray-menu"),
             QStringLiteral("icon-rest"), QStringLiteral("whatsnew"), QStringLiteral("main-menu")}) {
        for (const QString& variant : snapshotVariants) {
            const QImage image(written.filePath(state + variant));
            EXPECT_FALSE(image.isNull()) << (state + variant).toStdString();
            EXPECT_EQ(image.width() % 2, 0) << (state + variant).toStdString();
        }
    }
    EXPECT_EQ(QImage(written.filePath(QStringLiteral("app-icon.png"))).size(), QSize(1024, 1024));
    // Nothing but what the prefixes chose (the main window's four gallery states,
    // the resting icon with and without the pointer), each in 4 variants, and the icon.
    EXPECT_EQ(written.entryList(QDir::Files).size(), 13 * 4 + 1);

    // The main window's sidebar leads: on the left in English, on the right in Arabic.
    const QImage englishWindow(written.filePath(QStringLiteral("gallery-main-window-en-light.png")));
    const QImage arabicWindow(written.filePath(QStringLiteral("gallery-main-window-ar-light.png")));
    EXPECT_EQ(englishWindow.pixelColor(20, 1300), arabicWindow.pixelColor(1979, 1300));
    EXPECT_NE(englishWindow.pixelColor(20, 1300), arabicWindow.pixelColor(20, 1300));

    // The tray menu's update arrow leads, so it sits on the right in Arabic.
    const QColor updateArrow(199, 62, 29);
    const double englishTray
        = snapshotColourCentre(QImage(written.filePath(QStringLiteral("gallery-tray-menu-en-light.png"))), updateArrow);
    const double arabicTray
        = snapshotColourCentre(QImage(written.filePath(QStringLiteral("gallery-tray-menu-ar-light.png"))), updateArrow);
    EXPECT_GT(englishTray, 0);
    EXPECT_LT(englishTray, 0.3);
    EXPECT_GT(arabicTray, 0.7);

    // The buttons start at the leading edge: the left in English, the right in Arabic.
    const QColor accent(0xC7, 0x3E, 0x1D);
    const double english
        = snapshotColourCentre(QImage(written.filePath(QStringLiteral("gallery-buttons-en-light.png"))), accent);
    const double arabic
        = snapshotColourCentre(QImage(written.filePath(QStringLiteral("gallery-buttons-ar-light.png"))), accent);
    ASSERT_GT(english, 0);
    ASSERT_GT(arabic, 0);
    EXPECT_LT(english, 0.4);
    EXPECT_GT(arabic, 0.6);
    // Dark is not light: the window colour differs.
    const QImage dark(written.filePath(QStringLiteral("gallery-buttons-en-dark.png")));
    EXPECT_EQ(dark.pixelColor(2, 2), QColor(0x1C, 0x1A, 0x18));
}

// Dates are drawn in the samples' own zone: a machine a day ahead of it
// writes the same bytes, and so does a second run.
TEST(SnapshotModeTests, TheSameStatesGiveTheSameBytesOnEveryRunAndInEveryTimeZone)
{
    const QString only = QStringLiteral(
        "share-png-words,share-carousel-streak,icon-listening-50,icon-chips,changes-columns,sheet-correct,main-menu");
    std::vector<QTemporaryDir> folders(3);
    const std::array<QString, 3> zones {
        QStringLiteral("UTC"), QStringLiteral("Pacific/Kiritimati"), QStringLiteral("Pacific/Kiritimati")};
    for (std::size_t index = 0; index < folders.size(); ++index) {
        ASSERT_TRUE(folders[index].isValid());
        const SnapshotModeRun run
            = runSnapshotMode({QStringLiteral("--snapshot"), folders[index].path()}, only, zones[index]);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    const QStringList files = QDir(folders[0].path()).entryList(QDir::Files);
    // The six result-chips states come with "icon-chips".
    EXPECT_EQ(files.size(), 12 * 4);
    for (const QString& name : files) {
        QFile first(QDir(folders[0].path()).filePath(name));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = first.readAll();
        for (std::size_t index = 1; index < folders.size(); ++index) {
            QFile other(QDir(folders[index].path()).filePath(name));
            ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(other.readAll(), bytes) << name.toStdString() << " in " << zones[index].toStdString();
        }
    }
}

TEST(SnapshotModeTests, WritesTheViewChangesWindowAtItsRowsWidths)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SnapshotModeRun run
        = runSnapshotMode({QStringLiteral("--snapshot"), folder.path()}, QStringLiteral("changes-"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::vector<std::pair<QString, int>> widths {{QStringLiteral("changes-columns"), 620},
        {QStringLiteral("changes-stacked"), 520}, {QStringLiteral("changes-narrow"), 324},
        {QStringLiteral("changes-english"), 620}, {QStringLiteral("changes-good"), 620},
        {QStringLiteral("changes-command-working"), 620}, {QStringLiteral("changes-command-ready"), 620},
        {QStringLiteral("changes-failed"), 620}};
    for (const auto& [state, width] : widths) {
        for (const QString& variant : snapshotVariants) {
            const QImage image(QDir(folder.path()).filePath(state + variant));
            ASSERT_FALSE(image.isNull()) << (state + variant).toStdString();
            EXPECT_EQ(image.size(), QSize(2 * width, 2 * 460)) << (state + variant).toStdString();
        }
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), widths.size() * 4);
}

// The whole gallery, as `make snapshots` draws it: every state comes in both
// languages and appearances, and none fails to draw.
TEST(SnapshotModeTests, DrawsEveryStateOfTheGalleryInEveryVariant)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SnapshotModeRun run = runSnapshotMode({QStringLiteral("--snapshot"), folder.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Snapshots written to ")));
    std::map<QString, QStringList> variantsByState;
    for (const QFileInfo& file : QDir(folder.path()).entryInfoList(QDir::Files)) {
        EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
        for (const QString& variant : snapshotVariants)
            if (file.fileName().endsWith(variant))
                variantsByState[file.fileName().chopped(variant.size())].append(variant);
    }
    ASSERT_FALSE(variantsByState.empty());
    for (const auto& [state, variants] : variantsByState)
        EXPECT_EQ(variants.size(), snapshotVariants.size()) << state.toStdString() << " lacks a variant";
}

TEST(SnapshotModeTests, TheFilterLimitsTheStatesAndTheClosingLineStillComes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SnapshotModeRun run
        = runSnapshotMode({QStringLiteral("--snapshot"), folder.path()}, QStringLiteral("gallery-empty-c,,nothing"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    files.sort();
    QStringList expected;
    for (const QString& state : {QStringLiteral("gallery-empty-correction"), QStringLiteral("gallery-empty-cue")})
        for (const QString& variant : snapshotVariants)
            expected.append(state + variant);
    expected.sort();
    EXPECT_EQ(files, expected);

    const SnapshotModeRun none = runSnapshotMode({QStringLiteral("--snapshot"), folder.path()}, QStringLiteral(",,"));
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.out.startsWith(QStringLiteral("Snapshots written to ")));
}

TEST(SnapshotModeTests, AFolderThatCannotBeWrittenIsSaidOnStandardErrorWithAFailingStatus)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString file = temporary.filePath(QStringLiteral("a-file"));
    QFile taken(file);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    for (const QString& folder : {file, file + QStringLiteral("/below")}) {
        const SnapshotModeRun run = runSnapshotMode({QStringLiteral("--snapshot"), folder});
        EXPECT_EQ(run.status, 1) << folder.toStdString();
        EXPECT_TRUE(run.err.contains(folder)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("Snapshots written to")));
    }
}

} // namespace

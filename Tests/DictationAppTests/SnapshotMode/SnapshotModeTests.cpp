#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs the application's snapshot mode as a user would, and checks what it
// leaves in the folder.
namespace {

struct SnapshotModeRun {
    int status {-1};
    QString out;
    QString err;
};

SnapshotModeRun runSnapshotMode(const QStringList& arguments, const QString& only = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("SNAPSHOT_ONLY"));
    if (!only.isNull())
        environment.insert(QStringLiteral("SNAPSHOT_ONLY"), only);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZORVI_EXECUTABLE), arguments);
    // However long the states take to draw: the test's own time limit bounds it.
    if (!process.waitForFinished(-1))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

const QStringList galleryStates {
    QStringLiteral("gallery-buttons"),
    QStringLiteral("gallery-selection"),
    QStringLiteral("gallery-fields"),
    QStringLiteral("gallery-notices"),
    QStringLiteral("gallery-empty-correction"),
    QStringLiteral("gallery-empty-cue"),
    QStringLiteral("gallery-empty-plain"),
    QStringLiteral("gallery-toasts"),
    QStringLiteral("gallery-marks"),
    QStringLiteral("gallery-type"),
    QStringLiteral("gallery-palette"),
    QStringLiteral("gallery-banners"),
};

// The windows' states with their frames: the main window at its default and its
// narrowest width, the settings window, and the page kit's sample page.
const QList<std::pair<QString, QSize>> windowStates {
    {QStringLiteral("main-window"), {1000, 700}},
    {QStringLiteral("main-window-880"), {880, 700}},
    {QStringLiteral("main-window-signed-in"), {1000, 700}},
    {QStringLiteral("main-window-toast"), {880, 700}},
    {QStringLiteral("main-sheet-edit-word"), {1000, 700}},
    {QStringLiteral("main-sheet-edit-correction"), {1000, 700}},
    {QStringLiteral("main-sheet-add-word"), {1000, 700}},
    {QStringLiteral("main-sheet-add-correction-error"), {880, 700}},
    {QStringLiteral("main-sheet-add-spelling"), {1000, 700}},
    {QStringLiteral("main-sheet-add-website"), {1000, 700}},
    {QStringLiteral("main-sheet-add-website-error"), {880, 700}},
    {QStringLiteral("settings-window"), {760, 600}},
    {QStringLiteral("settings-window-subpanels"), {760, 600}},
    {QStringLiteral("settings-sheet-delete-account"), {760, 600}},
    {QStringLiteral("settings-sheet-data-delete-all"), {760, 600}},
    {QStringLiteral("page-kit"), {880, 700}},
};
const QStringList whatsNewStates {QStringLiteral("whats-new"), QStringLiteral("whats-new-one-line")};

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

TEST(SnapshotModeTests, WritesTheGalleryInBothLanguagesAndAppearancesAsPngs)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A folder that does not exist yet, two levels down.
    const QString folder = temporary.filePath(QStringLiteral("out/snapshots"));
    const SnapshotModeRun run = runSnapshotMode({QStringLiteral("--snapshot"), folder});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Snapshots written to ") + QDir(folder).absolutePath() + QLatin1Char('\n'));

    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.filter(QRegularExpression(QStringLiteral("^gallery-"))).size(),
        galleryStates.size() * snapshotVariants.size());
    // Every share card is the exported picture: 1080 pixels square, in every language and appearance.
    const QStringList cards = files.filter(QRegularExpression(QStringLiteral("^share-card-")));
    EXPECT_GE(cards.size(), 5 * snapshotVariants.size());
    EXPECT_EQ(cards.size() % snapshotVariants.size(), 0);
    for (const QString& card : cards)
        EXPECT_EQ(QImage(QDir(folder).filePath(card)).size(), QSize(1080, 1080)) << card.toStdString();
    for (const auto& [state, frame] : windowStates) {
        for (const QString& variant : snapshotVariants) {
            const QImage image(QDir(folder).filePath(state + variant));
            EXPECT_EQ(image.size(), frame * 2) << (state + variant).toStdString();
        }
    }
    // The main window's sidebar leads: on the left in English, on the right in Arabic.
    const QImage englishWindow(QDir(folder).filePath(QStringLiteral("main-window-en-light.png")));
    const QImage arabicWindow(QDir(folder).filePath(QStringLiteral("main-window-ar-light.png")));
    EXPECT_EQ(englishWindow.pixelColor(20, 1300), arabicWindow.pixelColor(1979, 1300));
    EXPECT_NE(englishWindow.pixelColor(20, 1300), arabicWindow.pixelColor(20, 1300));
    // The What's New card is 420 wide, as tall as its lines need.
    for (const QString& state : whatsNewStates) {
        for (const QString& variant : snapshotVariants) {
            const QImage image(QDir(folder).filePath(state + variant));
            ASSERT_FALSE(image.isNull()) << (state + variant).toStdString();
            EXPECT_EQ(image.width(), 840) << (state + variant).toStdString();
        }
    }
    // The indicator's states follow the gallery, each in the same four variants.
    const QStringList indicator = files.filter(QRegularExpression(QStringLiteral("^indicator-")));
    EXPECT_GT(indicator.size(), 0);
    EXPECT_EQ(indicator.size() % snapshotVariants.size(), 0);
    for (const QString& state : galleryStates) {
        for (const QString& variant : snapshotVariants) {
            const QString path = QDir(folder).filePath(state + variant);
            QImageReader reader(path);
            EXPECT_EQ(reader.format(), QByteArray("png")) << path.toStdString();
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << path.toStdString();
            // 720 wide at two pixels each; the empty states are drawn in a fixed 720 × 420.
            EXPECT_EQ(image.width(), 1440) << path.toStdString();
            if (state.startsWith(QStringLiteral("gallery-empty-"))) {
                EXPECT_EQ(image.height(), 840) << path.toStdString();
            }
            EXPECT_EQ(image.height() % 2, 0) << path.toStdString();
        }
    }

    // The tray's images and its opened menu, each in the four variants; the
    // menu's update arrow leads, so it sits on the right in Arabic.
    for (const QString& state : {QStringLiteral("tray-images"), QStringLiteral("tray-menu")}) {
        for (const QString& variant : snapshotVariants)
            EXPECT_FALSE(QImage(QDir(folder).filePath(state + variant)).isNull()) << (state + variant).toStdString();
    }
    const QColor updateArrow(199, 62, 29);
    const double englishTray
        = snapshotColourCentre(QImage(QDir(folder).filePath(QStringLiteral("tray-menu-en-light.png"))), updateArrow);
    const double arabicTray
        = snapshotColourCentre(QImage(QDir(folder).filePath(QStringLiteral("tray-menu-ar-light.png"))), updateArrow);
    EXPECT_GT(englishTray, 0);
    EXPECT_LT(englishTray, 0.3);
    EXPECT_GT(arabicTray, 0.7);

    // The buttons start at the leading edge: the left in English, the right in Arabic.
    const QColor accent(0xC7, 0x3E, 0x1D);
    const double english
        = snapshotColourCentre(QImage(QDir(folder).filePath(QStringLiteral("gallery-buttons-en-light.png"))), accent);
    const double arabic
        = snapshotColourCentre(QImage(QDir(folder).filePath(QStringLiteral("gallery-buttons-ar-light.png"))), accent);
    ASSERT_GT(english, 0);
    ASSERT_GT(arabic, 0);
    EXPECT_LT(english, 0.4);
    EXPECT_GT(arabic, 0.6);
    // Dark is not light: the window colour differs.
    const QImage dark(QDir(folder).filePath(QStringLiteral("gallery-buttons-en-dark.png")));
    EXPECT_EQ(dark.pixelColor(2, 2), QColor(0x1C, 0x1A, 0x18));
}

TEST(SnapshotModeTests, WritesTheViewChangesWindowAtItsThreeWidths)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SnapshotModeRun run = runSnapshotMode({QStringLiteral("--snapshot"), folder.path()},
        QStringLiteral("viewchanges-ready,viewchanges-working,viewchanges-failed,viewchanges-looksgood"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::vector<std::pair<QString, int>> widths {{QStringLiteral("viewchanges-ready"), 620},
        {QStringLiteral("viewchanges-ready-540"), 540}, {QStringLiteral("viewchanges-ready-470"), 470},
        {QStringLiteral("viewchanges-working"), 620}, {QStringLiteral("viewchanges-failed"), 620},
        {QStringLiteral("viewchanges-looksgood"), 620}};
    for (const auto& [state, width] : widths) {
        for (const QString& variant : snapshotVariants) {
            const QImage image(QDir(folder.path()).filePath(state + variant));
            ASSERT_FALSE(image.isNull()) << (state + variant).toStdString();
            EXPECT_EQ(image.size(), QSize(2 * width, 2 * 460)) << (state + variant).toStdString();
        }
    }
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

/*
 * Runs CharacterFrames against folders on disk and checks the manifest, the images and the
 * diagnostic lines that come back. The folder tests write manifest.json and PNG files into a
 * temporary directory, build a CharacterFrames on its path, then compare what it holds with what
 * was written. The manifest has to be written before construction, while images are looked up when
 * asked for, so files added or replaced later show whether an answer came from the cache. The last
 * two tests take the character the program ships and check that its frames are complete and long
 * enough.
 */
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "Samples/SampleWindowRows.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// A "Character" folder written by the test, with a log of diagnostic lines.
struct CharacterFolder {
    // Removed from disk together with the struct, so a CharacterFrames that still has to load
    // images must be used while its folder is alive.
    QTemporaryDir dir;
    std::vector<std::string> lines;

    Diagnostics diagnostics()
    {
        // The sink captures this and appends to lines, so the folder must stay in place and
        // outlive the frames. The view is copied into a string because it need not stay valid
        // after the call.
        return Diagnostics([this](DiagnosticLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        // QFile::open does not create missing directories, so a name such as icon72/mouth/l0.png
        // needs its parent made first.
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile file(dir.filePath(name));
        // A failed assertion here leaves only this helper: the test is marked as failed but runs
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void image(const QString& name, int width)
    {
        // The width tells the files apart: a test knows which one was loaded by reading the width
        // back.
        QImage picture(width, width / 2, QImage::Format_ARGB32);
        // A QImage made from a size starts with undefined pixels.
        picture.fill(Qt::red);
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        ASSERT_TRUE(picture.save(dir.filePath(name)));
    }
    void manifest(const char* json) { write(QStringLiteral("manifest.json"), json); }
};

constexpr const char* missing = "indicator: character frames missing";

TEST(CharacterFrames, RefusesAManifestAsAWholeAndFallsBackWithOneLine)
{
    // In order: no fps, a fractional fps, a frame name that climbs out of the folder, and text
    // that is not JSON.
    const char* const refused[] = {
        R"({"listening": ["l0.png"], "writing": [], "done": [], "oops": []})",
        R"({"listening": ["l0.png"], "writing": [], "done": [], "oops": [], "fps": 12.5})",
        R"({"listening": ["../../l0.png"], "writing": [], "done": [], "oops": [], "fps": 12})",
        R"(not json)",
    };
    for (const char* json : refused) {
        CharacterFolder folder;
        folder.manifest(json);
        // The named frame does exist, so the fallback can only come from the manifest itself.
        folder.image(QStringLiteral("icon72/l0.png"), 40);
        CharacterFrames frames(folder.dir.path(), folder.diagnostics());
        EXPECT_EQ(frames.manifest(), CharacterManifest::fallback()) << json;
        EXPECT_EQ(frames.manifest().fps, 12);
        // Comparing the whole vector also proves that the line is given once, not merely that it
        // appears.
        EXPECT_EQ(folder.lines, std::vector<std::string> {missing}) << json;
        // The folder is kept, but the default manifest names no frames.
        EXPECT_TRUE(frames.root().has_value());
    }
}

TEST(CharacterFrames, KeepsAUsableManifestAndItsBoxes)
{
    CharacterFolder folder;
    folder.manifest(R"({"listening": ["l0.png"], "writing": ["w0.png"], "done": [], "oops": [], "fps": 8,
        "boxes": {"listening": {"x": 0, "y": 0, "width": 0, "height": 50},
                  "writing": {"x": 10, "y": 5, "width": 40, "height": 30},
                  "done": {"x": 1, "y": 1, "width": 20, "height": 0}}})");
    CharacterFrames frames(folder.dir.path(), folder.diagnostics());
    EXPECT_TRUE(folder.lines.empty());
    const CharacterManifest& manifest = frames.manifest();
    EXPECT_EQ(manifest.fps, 8);
    // A zero-wide listening box leaves the default canvas; a zero-high done box is the whole canvas.
    EXPECT_EQ(manifest.listeningBox(), CharacterBox::listening());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(manifest.box("writing"), (CharacterBox {10, 5, 40, 30}));
    EXPECT_EQ(manifest.box("done"), CharacterBox::listening());

    CharacterFolder nullBoxes;
    nullBoxes.manifest(R"({"listening": [], "writing": [], "done": [], "oops": [], "fps": 12, "boxes": null})");
    CharacterFrames empty(nullBoxes.dir.path(), nullBoxes.diagnostics());
    // A null "boxes" reads as no boxes at all.
    EXPECT_FALSE(empty.manifest().boxes.has_value());
    // An empty listening list is kept as decoded, with the line.
    EXPECT_EQ(nullBoxes.lines, std::vector<std::string> {missing});
}

TEST(CharacterFrames, CachesEachDensityAndTriesAMissingFileAgain)
{
    CharacterFolder folder;
    folder.manifest(R"({"listening": ["mouth/l0.png"], "writing": [], "done": [], "oops": [], "fps": 12})");
    folder.image(QStringLiteral("icon72/mouth/l0.png"), 40);
    folder.image(QStringLiteral("icon144/mouth/l0.png"), 80);
    CharacterFrames frames(folder.dir.path(), folder.diagnostics());

    // The flag chooses the folder: false reads icon72, true reads icon144, and the two count as
    // separate cache entries.
    EXPECT_EQ(frames.image("mouth/l0.png", false).width(), 40);
    EXPECT_EQ(frames.image("mouth/l0.png", true).width(), 80);
    EXPECT_EQ(frames.cached(), 2);
    // Served from the cache: a file replaced on disk is not read again.
    folder.image(QStringLiteral("icon72/mouth/l0.png"), 20);
    // The file is 20 wide by now, so 40 can only be the picture loaded earlier.
    EXPECT_EQ(frames.image("mouth/l0.png", false).width(), 40);

    // Neither an empty name nor a missing file adds an entry. If the failure were remembered,
    // late.png would stay null after it is written below.
    EXPECT_TRUE(frames.image("", false).isNull());
    EXPECT_TRUE(frames.image("late.png", false).isNull());
    EXPECT_EQ(frames.cached(), 2);
    folder.image(QStringLiteral("icon72/late.png"), 30);
    EXPECT_EQ(frames.image("late.png", false).width(), 30);
    EXPECT_EQ(frames.cached(), 3);
}

TEST(CharacterFrames, WithoutAFolderServesNothing)
{
    std::vector<std::string> lines;
    CharacterFrames frames(
        std::nullopt, Diagnostics([&](DiagnosticLevel, std::string_view line) { lines.emplace_back(line); }));
    EXPECT_EQ(frames.manifest(), CharacterManifest::fallback());
    EXPECT_TRUE(frames.image("l0.png", true).isNull());
    EXPECT_EQ(lines, std::vector<std::string> {missing});
}

TEST(CharacterFrames, TheShippedCharacterIsComplete)
{
    const std::optional<QString> root = CharacterFrames::locate();
    ASSERT_TRUE(root.has_value());
    std::vector<std::string> lines;
    CharacterFrames frames(
        root, Diagnostics([&](DiagnosticLevel, std::string_view line) { lines.emplace_back(line); }));
    EXPECT_TRUE(lines.empty());
    const CharacterManifest& manifest = frames.manifest();
    EXPECT_GE(manifest.listening.size(), 2U);
    EXPECT_FALSE(manifest.writing.empty());
    EXPECT_FALSE(manifest.done.empty());
    EXPECT_FALSE(manifest.oops.empty());
    for (const auto* list : {&manifest.listening, &manifest.writing, &manifest.done, &manifest.oops}) {
        for (const std::string& name : *list) {
            // Checked apart from the widths: a null image is 0 wide, and 0 == 2 * 0 would pass the
            // next expectation.
            EXPECT_FALSE(frames.image(name, false).isNull()) << name;
            EXPECT_EQ(frames.image(name, true).width(), 2 * frames.image(name, false).width()) << name;
        }
    }
}

// The done and oops faces stay long enough to be seen: the snapshots catch
// them a second and a half in, where eight frames at twelve a second had
// long gone back to the resting face.
TEST(CharacterFrames, TheShippedOneShotFacesAreStillShowingASecondAndAHalfIn)
{
    const CharacterManifest& manifest = CharacterFrames::shared().manifest();
    // Eight frames at twelve a second last about 0.67 s, so both times lie well past that.
    const struct {
        IndicatorState state;
        double seconds;
        const char* face;
    } cases[] {
        {IndicatorState::done(false), 1.55, "done"},
        {IndicatorState::notice(NoticeKind::noInternet), 1.4, "oops"},
    };
    for (const auto& [state, seconds, face] : cases) {
        const IndicatorFrame frame = Samples::characterFrame(manifest, state, 0, seconds);
        EXPECT_FALSE(frame.atRest) << face;
        EXPECT_TRUE(frame.image.starts_with(face)) << frame.image;
    }
}

} // namespace
} // namespace zorvi::app

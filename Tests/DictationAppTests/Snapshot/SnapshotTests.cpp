/*
 * Checks how snapshot states are chosen, named, framed, drawn and saved as PNG files. The filter
 * tests call pure name functions through small tables. The writer tests build throwaway widget
 * trees, hand them to SnapshotWriter or Snapshot::renderAll, and read the result back from a
 * temporary folder or from the scroll bars. The last tests tie the sample data to the build's
 * version and check the stores a SnapshotSession hands out, which must settle without a reachable
 * service.
 */
#include "AppTestSupport/EventLoop.h"
#include "Kit/Text/FontLoader.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "Models/ShortcutsPanelModel.h"
#include "Platform/System/BundleResources.h"
#include "Snapshot/Samples/SampleVersion.h"
#include "Snapshot/SettingsStates.h"
#include "Snapshot/Snapshot.h"
#include "Snapshot/SnapshotSession.h"
#include "Snapshot/SnapshotWriter.h"
#include "Snapshot/WhatsNewStates.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(SnapshotFilterTests, NamePrefixesSeparatedByCommas)
{
    // An unset filter and an empty one are separate inputs here, hence the optional, though both
    // must let every name through.
    struct Case {
        std::optional<std::string_view> filter;
        std::string_view name;
        bool wanted;
    };
    // A piece matches as a plain, case-sensitive prefix and is not trimmed, so " home" and "home "
    // match nothing here. Only a wholly empty filter means everything: ",,," splits into empty
    // pieces, and an empty piece must not count as a prefix of every name. The name has to begin
    // with the piece, not the other way round, so "home-history-top-en" rejects
    // "home-history-top".
    const Case cases[] = {
        {std::nullopt, "home-history-top", true},
        {"", "home-history-top", true},
        {"home", "home-history-top", true},
        {"home", "home-sheet-delete", true},
        {"home", "settings-general", false},
        {"settings", "settings-sheet-deleteAll", true},
        {"main", "main-menu", true},
        {",,,", "home", false},
        {" home", "home-history-top", false},
        {"Home", "home-history-top", false},
        {"home-history-top-en", "home-history-top", false},
        {"style,,home", "home-x", true},
        {"style,home ", "home-x", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Snapshot::wanted(item.name, item.filter), item.wanted)
            << (item.filter ? std::string(*item.filter) : "<unset>") << " / " << item.name;
}

TEST(SnapshotFilterTests, FilesAreNamedByStateLanguageAndAppearance)
{
    // The state's own hyphens are kept, so a file name can only be split reliably from its end,
    // where language and appearance stand.
    EXPECT_EQ(Snapshot::fileName("home-history-top", Lang::ar, Appearance::dark),
        QStringLiteral("home-history-top-ar-dark.png"));
    EXPECT_EQ(Snapshot::fileName("gallery-buttons", Lang::en, Appearance::light),
        QStringLiteral("gallery-buttons-en-light.png"));
}

// Size and scrolling are both derived from the state's name alone, so renaming a state can
// silently change its picture.
TEST(SnapshotFilterTests, TheMainTableChoosesTheWindowAndTheScrollByName)
{
    struct Case {
        std::string_view name;
        QSize frame;
        bool scrolled;
    };
    // A longer name can carry a frame of its own: "home-privacy-notice-880" gets 880 wide, while
    // "home-privacy-notice" keeps 1000. The two answers are independent, as scrolled states occur
    // in both window sizes.
    const Case cases[] = {
        {"general-normal", {760, 600}, false},
        {"account-synced", {760, 600}, false},
        {"linkedin-panel-words", {760, 600}, false},
        {"settings-data-export-ready", {760, 600}, true},
        {"general-version-ready", {760, 600}, true},
        {"home-privacy-notice-880", {880, 700}, false},
        {"home-privacy-notice", {1000, 700}, false},
        {"home-history-older", {1000, 700}, true},
        // "settings" alone is not a settings-window prefix; "accounts" begins with "account".
        {"settings", {1000, 700}, false},
        {"accounts-x", {760, 600}, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Snapshot::mainTableFrame(item.name), item.frame) << item.name;
        EXPECT_EQ(Snapshot::scrolledToEnd(item.name), item.scrolled) << item.name;
    }
}

// A view that fills itself with the window colour of its tree.
class SnapshotSwatch final : public QWidget {
public:
    // The height of 30 matters: the fit-to-view case below expects it back as 60 pixels.
    QSize sizeHint() const override { return {40, 30}; }

protected:
    // The colour is looked up at each paint, not stored, so an appearance set after construction
    // still shows in the image.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ThemeContext::of(this).palette().window); }
};

std::unique_ptr<QWidget> snapshotSwatchTree(Lang lang = Lang::en)
{
    // The tree starts light whatever the test asks for, so a dark image proves that the writer
    // itself switched the appearance.
    auto root = std::make_unique<Themed>(ThemeContext {.appearance = Appearance::light, .lang = lang});
    root->setContent(new SnapshotSwatch);
    return root;
}

// Each test gets its own fixture and so its own folder, which is deleted with it. File names such
// as "a.png" can therefore repeat between tests.
class SnapshotWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test writes to
        // an invalid folder.
        ASSERT_TRUE(folder.isValid());
        FontLoader::registerBundledFonts(Diagnostics::silent());
    }
    // Only joins the names and creates nothing, which lets a test ask for a path inside a folder
    // that does not exist.
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir folder;
};

TEST_F(SnapshotWriterTest, WritesThePngAtTwicePixelsInTheAppearanceAsked)
{
    using SnapshotWriter::ScrollToEnd;
    // The writer returns a failure or nothing, so a false result means the image was written.
    ASSERT_FALSE(
        SnapshotWriter::write(snapshotSwatchTree(), {100, 50}, Appearance::dark, path("a.png"), ScrollToEnd::no));
    const QImage dark(path("a.png"));
    ASSERT_FALSE(dark.isNull());
    EXPECT_EQ(dark.size(), QSize(200, 100));
    EXPECT_EQ(dark.pixelColor(10, 10), Palette::dark().window);

    // The same file again holds the second image only.
    ASSERT_FALSE(
        SnapshotWriter::write(snapshotSwatchTree(), {100, 50}, Appearance::light, path("a.png"), ScrollToEnd::no));
    EXPECT_EQ(QImage(path("a.png")).pixelColor(10, 10), Palette::light().window);

    // A height of 0 fits the view.
    ASSERT_FALSE(
        SnapshotWriter::write(snapshotSwatchTree(), {100, 0}, Appearance::light, path("b.png"), ScrollToEnd::no));
    // The width stays as asked, 100 * 2 = 200, and the height comes from the swatch's hint, 30 * 2
    // = 60.
    EXPECT_EQ(QImage(path("b.png")).size(), QSize(200, 60));
}

TEST_F(SnapshotWriterTest, TheSameViewGivesTheSameBytes)
{
    using SnapshotWriter::ScrollToEnd;
    ASSERT_FALSE(SnapshotWriter::write(
        snapshotSwatchTree(Lang::ar), {80, 40}, Appearance::dark, path("1.png"), ScrollToEnd::no));
    ASSERT_FALSE(SnapshotWriter::write(
        snapshotSwatchTree(Lang::ar), {80, 40}, Appearance::dark, path("2.png"), ScrollToEnd::no));
    QFile first(path("1.png"));
    QFile second(path("2.png"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    // Whole files are compared, not decoded pixels, so a timestamp or other varying metadata in
    // the PNG would fail here too.
    EXPECT_EQ(first.readAll(), second.readAll());
}

TEST_F(SnapshotWriterTest, AFolderThatIsMissingGivesAFailureAndNoFileAndTheNextWriteStillWorks)
{
    using SnapshotWriter::ScrollToEnd;
    const QString missing = path("missing/a.png");
    const auto failure
        = SnapshotWriter::write(snapshotSwatchTree(), {40, 40}, Appearance::light, missing, ScrollToEnd::no);
    // Must stop the test when there is no failure, because the next lines read through it.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, missing);
    EXPECT_TRUE(failure->reason.startsWith(QStringLiteral("cannot write the image")));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(
        SnapshotWriter::write(snapshotSwatchTree(), {40, 40}, Appearance::light, path("ok.png"), ScrollToEnd::no));
}

// A column of `rows` bars of 40 each inside a scroll area.
QScrollArea* snapshotScroller(int rows)
{
    // Has no parent yet: the caller must put it in a layout or own it directly.
    auto* area = new QScrollArea;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    for (int row = 0; row < rows; ++row) {
        auto* bar = new QWidget;
        bar->setFixedHeight(40);
        layout->addWidget(bar);
    }
    area->setWidget(column);
    // The column follows the viewport's size but never shrinks below its bars' minimum, so 20 bars
    // need at least 800 and overflow a 300 high frame.
    area->setWidgetResizable(true);
    return area;
}

TEST_F(SnapshotWriterTest, ScrollingToTheEndMovesTheFirstScrollAreaInPreOrder)
{
    auto root = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(root.get());
    auto* outer = snapshotScroller(20);
    // A scroll area nested inside the first one's content is met after it.
    auto* nested = snapshotScroller(20);
    // Nested goes in before later is even created, yet both must stay unscrolled: only one area is
    // moved per image.
    outer->widget()->layout()->addWidget(nested);
    auto* later = snapshotScroller(20);
    layout->addWidget(outer);
    layout->addWidget(later);
    EXPECT_EQ(SnapshotWriter::firstScrollArea(root.get()), outer);

    SnapshotWriter::render(*root, {200, 300}, Appearance::light, SnapshotWriter::ScrollToEnd::yes);
    // Without this check the next one would also pass for an area with nothing to scroll, where
    // value and maximum are both 0.
    EXPECT_GT(outer->verticalScrollBar()->value(), 0);
    EXPECT_EQ(outer->verticalScrollBar()->value(), outer->verticalScrollBar()->maximum());
    EXPECT_EQ(later->verticalScrollBar()->value(), 0);
    EXPECT_EQ(nested->verticalScrollBar()->value(), 0);
}

TEST_F(SnapshotWriterTest, AShortDocumentStaysAtItsTop)
{
    // One bar of 40 fits the 300 high frame, so the scroll range is empty and its end is also its
    // top. Here the scroll area is itself the root, with no widget around it.
    QScrollArea* area = snapshotScroller(1);
    std::unique_ptr<QWidget> root(area);
    SnapshotWriter::render(*root, {200, 300}, Appearance::light, SnapshotWriter::ScrollToEnd::yes);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

TEST_F(SnapshotWriterTest, RenderAllWritesEveryLanguageAndAppearanceWithAFreshStoreForEach)
{
    // Both counters are captured by reference in the builders below, so they are declared before
    // the groups and outlive the run.
    int dropped = 0;
    std::vector<Lang> langs;
    const std::vector<Snapshot::Group> groups {
        {"test",
            [&] {
                return std::vector<SnapshotState> {
                    {.name = "swatch-one",
                        .size = {40, 20},
                        .build =
                            [&](SettingsStoreObject& store, Lang lang) {
                                // The store of the image before is gone already: none is reused.
                                EXPECT_EQ(dropped, static_cast<int>(langs.size()));
                                QObject::connect(&store, &QObject::destroyed, [&] { ++dropped; });
                                // Added only after the check above, so langs still counts the
                                // earlier builds there: at the third build it holds 2, and 2
                                // stores must have been destroyed.
                                langs.push_back(lang);
                                // Every store starts from nothing.
                                EXPECT_FALSE(store.store().profile().has_value());
                                return new SnapshotSwatch;
                            }},
                    {.name = "other",
                        .size = {40, 20},
                        .build = [](SettingsStoreObject&, Lang) { return new SnapshotSwatch; }},
                };
            }},
    };
    std::vector<QString> heard;
    // The filter keeps "swatch-one" and rejects "other", so 1 state in 2 languages and 2
    // appearances gives the 4 images expected below.
    const SnapshotRun run
        = Snapshot::renderAll(folder.path(), "swatch", groups, [&](const QString& file) { heard.push_back(file); });
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(run.written, 4);
    // Fixes the order too: the language is the outer loop and the appearance the inner one.
    EXPECT_EQ(langs, (std::vector<Lang> {Lang::en, Lang::en, Lang::ar, Lang::ar}));
    EXPECT_EQ(dropped, 4);
    for (const char* name :
        {"swatch-one-en-light.png", "swatch-one-en-dark.png", "swatch-one-ar-light.png", "swatch-one-ar-dark.png"})
        EXPECT_TRUE(QFile::exists(path(name))) << name;
    EXPECT_FALSE(QFile::exists(path("other-en-light.png")));
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(SnapshotWriterTest, AFolderThatCannotBeMadeEndsTheRunWithAFailure)
{
    // An ordinary file takes the folder's name, so neither that path nor anything below it can
    // become a folder.
    QFile file(path("taken"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    int built = 0;
    const std::vector<Snapshot::Group> groups {
        {"test",
            [&] {
                return std::vector<SnapshotState> {
                    {.name = "x", .size = {10, 10}, .build = [&](SettingsStoreObject&, Lang) {
                         ++built;
                         return new SnapshotSwatch;
                     }}};
            }},
    };
    for (const QString& target : {path("taken"), path("taken/inside")}) {
        const SnapshotRun run = Snapshot::renderAll(target, std::nullopt, groups);
        EXPECT_FALSE(run.succeeded());
        // One failure for the whole run, not one for each of the state's 4 images: the folder is
        // tried before any view is built, which the count of 0 at the end confirms.
        ASSERT_EQ(run.failures.size(), 1u);
        EXPECT_EQ(run.failures[0].path, target);
    }
    EXPECT_EQ(built, 0);
}

// The about box, the version row and the What's New card show one version,
// the one the build's project names.
TEST(SnapshotVersionTests, TheImagesAndTheBundledWhatsNewNameThisBuildsVersion)
{
    // Compared with the version the build defines, so raising the project's version fails here
    // until the sample and the bundled WhatsNew.json agree with it.
    EXPECT_EQ(sampleVersion(), ZORVI_PROJECT_VERSION);
    EXPECT_EQ(WhatsNewStates::bundledWhatsNew(BundleResources::file("WhatsNew.json")).version, ZORVI_PROJECT_VERSION);
}

TEST(SnapshotSessionTests, EveryStoreTalksToAServiceThatCannotBeReached)
{
    SnapshotSession session;
    const auto store = session.freshStore();
    bool done = false;
    // The load answers through a callback, so the test must wait for the flag before it reads the
    // outcome.
    store->store().load([&] { done = true; });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_TRUE(store->store().unreachable());
    EXPECT_FALSE(store->store().profile().has_value());
    // A second store is a new one, with nothing of the first.
    const auto second = session.freshStore();
    // This store has not tried to load yet. Were the state shared between stores, the first one's
    // failed load would show here.
    EXPECT_FALSE(second->store().unreachable());
}

// The alternative keys' state lists the preset of this machine's keyboard,
// so its switch reads on beside the keys it shows.
TEST(SnapshotSessionTests, TheAlternativeKeysStateHasItsSwitchOn)
{
    SnapshotSession session;
    for (const Lang lang : {Lang::en, Lang::ar}) {
        const auto store = session.freshStore(lang);
        // The setup is looked up by the state's name and then applied to the store. The model is
        // created afterwards, from a store that already holds the preset.
        SettingsStates::setup("settings-shortcuts-alternative-end")(*store, lang);
        EXPECT_TRUE(ShortcutsPanelModel(*store).alternativeOn());
    }
}

} // namespace
} // namespace zorvi::app

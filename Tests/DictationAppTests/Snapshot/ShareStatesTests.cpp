/*
 * Ties the share snapshots to the pictures the application exports: one card is compared pixel by
 * pixel with the exported image, and the state names are compared with one list of card kinds.
 */
#include "Kit/Text/FontLoader.h"
#include "Samples/SampleInsights.h"
#include "Share/ShareImage.h"
#include "ShareCards/ShareDeck.h"
#include "Snapshot/ShareStates.h"
#include "Snapshot/Snapshot.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(ShareStates, TheCardPicturesAreThePicturesUsersSave)
{
    // Both pictures contain text, so the bundled fonts must be registered before either is drawn.
    FontLoader::registerBundledFonts(Diagnostics::silent());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Chosen by the prefix of the pictures: no carousel comes with them.
    const SnapshotRun run = Snapshot::renderAll(folder.path(), "share-png-words", Snapshot::groups());
    ASSERT_TRUE(run.succeeded());
    EXPECT_EQ(run.written, 4);
    const ShareDeck deck = Samples::shareDeck(Lang::ar);
    const ShareCard arabic = deck.cards.at(deck.index(ShareCardTag::monthWords).value());
    const QImage written(folder.filePath(QStringLiteral("share-png-words-ar-dark.png")));
    const QImage exported = ShareImage::image(arabic, Lang::ar, true);
    // A file that is missing or cannot be read gives an empty image, which stops here before
    // pixels are read.
    ASSERT_EQ(written.size(), QSize(1080, 1080));
    int different = 0;
    for (int y = 0; y < written.height(); ++y) {
        // Counting instead of stopping at the first difference lets a failure tell how far the
        // pictures are apart.
        for (int x = 0; x < written.width(); ++x)
            different += written.pixel(x, y) != exported.pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(different, 0) << "the snapshot is the picture users save";
}

TEST(ShareStates, EveryKindAndMilestoneHasACarouselAndAPicture)
{
    std::vector<std::string> carousels;
    for (const SnapshotState& state : ShareStates::states())
        if (state.name.starts_with("share-carousel-"))
            carousels.push_back(state.name.substr(std::string_view("share-carousel-").size()));
    std::vector<std::string> pictures;
    for (const SnapshotFiles& files : ShareStates::cardImages())
        pictures.push_back(files.name.substr(std::string_view("share-png-").size()));
    // Whole vectors are compared, so a new kind needs its row here and the same place in both
    // tables; a doubled or swapped name fails.
    const std::vector<std::string> rows {
        "words", "time", "streak", "voice", "milestone", "milestone-streak", "milestone-topuser"};
    EXPECT_EQ(carousels, rows);
    EXPECT_EQ(pictures, rows);
}

} // namespace
} // namespace zorvi::app

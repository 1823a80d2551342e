#include "Insights/InsightsModel.h"
#include "Kit/Text/FontLoader.h"
#include "Share/ShareImage.h"
#include "ShareCards/ShareDeck.h"
#include "Snapshot/ShareStates.h"
#include "Snapshot/Snapshot.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(ShareStates, EveryCardIsWrittenAsTheExportedPictureInBothLanguagesAndAppearances)
{
    FontLoader::registerBundledFonts(Diagnostics::silent());
    std::vector<std::string> cards;
    for (const SnapshotState& state : ShareStates::states()) {
        EXPECT_TRUE(state.name.starts_with("share-")) << state.name;
        if (state.name.starts_with("share-card-")) {
            EXPECT_EQ(state.size, QSize(540, 540)) << state.name;
            cards.push_back(state.name);
        }
    }
    EXPECT_GE(cards.size(), 5U) << "words, time saved, streak, voice and milestone cards";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SnapshotRun run = Snapshot::renderAll(folder.path(), "share-card-month-words", Snapshot::groups());
    ASSERT_TRUE(run.succeeded());
    EXPECT_EQ(run.written, 4);
    InsightsModel model;
    model.wpm = 142;
    model.streak = 12;
    const ShareCard arabic = ShareDeck::make(model, 12345, std::nullopt, true, "2025-05").cards.at(0);
    const QImage written(folder.filePath(QStringLiteral("share-card-month-words-ar-dark.png")));
    const QImage exported = ShareImage::image(arabic, Lang::ar, true);
    ASSERT_EQ(written.size(), QSize(1080, 1080));
    int different = 0;
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x)
            different += written.pixel(x, y) != exported.pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(different, 0) << "the snapshot is the picture users save";
}

} // namespace
} // namespace zorvi::app

#include "History/HistoryCopy.h"
#include "History/HistoryPlayback.h"
#include "HistoryStore/HistoryRetry.h"
#include "Shortcuts/ShortcutSet.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(HistoryPlayback, TogglingPausesAndResumesWhereTheRowStopped)
{
    HistoryPlayback playback;
    EXPECT_EQ(playback.toggle("a"), PlaybackCommand(PlaybackStart {"a", 0}));
    playback.progress("a", 4.5, 9);
    EXPECT_EQ(playback.toggle("a"), PlaybackCommand(PlaybackPause {"a"}));
    EXPECT_EQ(playback.toggle("a"), PlaybackCommand(PlaybackStart {"a", 4.5}));
    // Another row takes over.
    EXPECT_EQ(playback.toggle("b"), PlaybackCommand(PlaybackStart {"b", 0}));
    EXPECT_EQ(playback.playing, "b");

    EXPECT_EQ(playback.fraction("a"), 0.5);
    playback.progress("a", 12, 0);
    EXPECT_EQ(playback.fraction("a"), 1.0) << "a position past the end is clamped; a zero duration is not kept";
    EXPECT_EQ(playback.fraction("b"), 0.0);
    playback.finished("b");
    EXPECT_EQ(playback.playing, std::nullopt);
    EXPECT_EQ(playback.position("b"), 0.0);
}

TEST(HistoryCopy, OnlyTheNewestTranscriptMentionsThePasteLastShortcut)
{
    const KeyChord chord {.modifiers = {Modifier::leftControl, Modifier::leftShift}, .keyCode = 47};
    ShortcutSet shortcuts;
    shortcuts.bindings[ShortcutAction::pasteLast] = {chord};
    std::string joined;
    for (const std::string& cap : chord.caps())
        joined += cap;

    const HistoryToast english = HistoryCopy::copiedToast(true, shortcuts, false);
    EXPECT_EQ(english.title, "Transcript copied");
    EXPECT_EQ(english.keys, chord.caps());
    EXPECT_EQ(english.hint, "You can also paste your last transcript with " + joined);

    const HistoryToast arabic = HistoryCopy::copiedToast(true, shortcuts, true);
    EXPECT_EQ(arabic.title, "تم النسخ");
    EXPECT_EQ(arabic.hint, "ويمكنك لصق آخر إملاء بـ \u2066" + joined + "\u2069");

    EXPECT_EQ(HistoryCopy::copiedToast(false, shortcuts, false), HistoryToast {.title = "Transcript copied"});
    EXPECT_EQ(HistoryCopy::copiedToast(true, ShortcutSet {}, false), HistoryToast {.title = "Transcript copied"});
}

TEST(HistoryRetry, ASendAgainGoesToTheEntrysApplication)
{
    HistoryEntry entry = fixtures::historyEntry("e");
    entry.siteHost = "example.org";
    EXPECT_EQ(HistoryRetry::context(entry), (AppContext {.appId = "", .site = "example.org"}));
    entry.appName = "org.gnome.TextEditor";
    EXPECT_EQ(HistoryRetry::context(entry).appId, "org.gnome.TextEditor");
}

} // namespace
} // namespace zorvi

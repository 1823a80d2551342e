/*
 * Lists the share sheet as snapshot states and the saved card pictures as files. Both come from
 * one list of rows, so a row's sheet and its picture build their deck the same way and aim at the
 * same card. The lists hold functions, not widgets or images: a deck is built when the renderer
 * calls an entry, once for each language and appearance. The extra gallery states are added by
 * hand and have no picture file here.
 */
#include "Snapshot/ShareStates.h"

#include "Insights/InsightsModel.h"
#include "Kit/Theme/ThemeContext.h"
#include "Samples/SampleInsights.h"
#include "SettingsStore/ShareRequest.h"
#include "Share/ShareCarousel.h"
#include "Share/ShareImage.h"
#include "ShareCards/ShareDeck.h"
#include "Snapshot/Snapshot.h"

#include <QPainter>
#include <QWidget>
#include <array>
#include <functional>

namespace zorvi::app {

namespace {

// A row of the share groups: the deck of the image's language and the card the sheet opens on.
struct ShareRow {
    // The end of both names: "words" gives the state "share-carousel-words" and the files of
    // "share-png-words".
    std::string name;
    std::optional<Milestone> milestone;
    std::optional<std::int64_t> last30;
    // The sheet opens on this card, and the picture file draws the same one, found by its tag in
    // the deck.
    ShareCardTag start;
};

// One table for sheets and pictures; a row added here appears in both. A milestone row needs its
// milestone set, as that value is what reaches the sample deck.
std::vector<ShareRow> shareRows()
{
    return {
        {"words", std::nullopt, std::nullopt, ShareCardTag::monthWords},
        {"time", std::nullopt, std::nullopt, ShareCardTag::timeSaved},
        {"streak", std::nullopt, std::nullopt, ShareCardTag::streak},
        {"voice", std::nullopt, std::nullopt, ShareCardTag::voiceProfile},
        {"milestone", Milestone {MilestoneKind::words, 10000}, std::nullopt, ShareCardTag::milestone},
        {"milestone-streak", Milestone {MilestoneKind::streak, 30}, std::nullopt, ShareCardTag::milestone},
        {"milestone-topuser", Milestone {MilestoneKind::topUser, 202610}, 21400, ShareCardTag::milestone},
    };
}

ShareDeck rowDeck(const ShareRow& row, Lang lang)
{
    return Samples::shareDeck(lang, row.milestone, row.last30);
}

// The sheet over the deck; its request never removes a message, so the image shows it as it appears.
SnapshotState carousel(std::string name, std::function<ShareDeck(Lang)> deck, ShareCardTag start,
    std::function<void(ShareRequest&)> prepare = {})
{
    // The lambda may run several times, so it calls the deck function again for each image instead
    // of keeping a deck. The functions are moved into it because they must outlive this call.
    return {std::move(name), QSize(ShareCarousel::sheetWidth, 0),
        [deck = std::move(deck), start, prepare = std::move(prepare)](SettingsStoreObject&, Lang lang) -> QWidget* {
            // A new request for every image, so a message put up by prepare in one does not show
            // in the next. The scheduling function drops its callback, which is why no timer ever
            // takes a message away.
            auto request = std::make_shared<ShareRequest>(
                deck(lang), start, lang, [](Seconds, std::function<void()>) {}, [] { return std::string("sample"); });
            // The default is an empty function, and calling that would throw. Prepare runs before
            // the sheet exists, so the sheet is built over a request already in its final state.
            if (prepare)
                prepare(*request);
            return new ShareCarousel(std::move(request));
        }};
}

// Draws the exported picture of a card, pixel for pixel: what a user saves.
class SharePictureSample final : public QWidget {
public:
    SharePictureSample(ShareCard card, Lang lang)
        : m_card(std::move(card))
        , m_lang(lang)
    {
        setFixedSize(static_cast<int>(ShareImage::side), static_cast<int>(ShareImage::side));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Light or dark comes from the theme around this widget at the time of painting, so the
        // sample must be placed under a themed parent first.
        QImage picture = ShareImage::image(m_card, m_lang, ThemeContext::of(this).isDark());
        // With the ratio set, the painter takes the picture as that many pixels per unit. Left at
        // 1, the drawing would be larger by the factor of the scale and run past its intended
        // size.
        picture.setDevicePixelRatio(ShareImage::scale);
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), picture);
    }

private:
    ShareCard m_card;
    Lang m_lang;
};

// A deck whose voice card has a long archetype, for the card's wrapping.
ShareDeck longArchetypeDeck(Lang lang)
{
    // The changed profile goes into the model and is also passed to the deck by itself, so both
    // carry the same long archetype.
    InsightsModel model = Samples::insightsModel(lang, {.withVoice = true});
    VoiceProfile profile = Samples::voiceProfile(lang).profile;
    profile.archetype = lang == Lang::ar ? "الراوي الليلي الذي يحكي كل شيء بالتفصيل، من أول الحكاية لآخرها"
                                         : "The Midnight Storyteller Who Explains Everything, Start to Finish";
    model.voice = VoiceReady {profile};
    return ShareDeck::make(model, model.thisMonth, profile, lang == Lang::ar, "2026-10");
}

} // namespace

std::vector<SnapshotState> ShareStates::states()
{
    std::vector<SnapshotState> states;
    // The lambda copies its row, because the list lives only as long as this loop while the state
    // is built later.
    for (const ShareRow& row : shareRows())
        states.push_back(carousel(
            "share-carousel-" + row.name, [row](Lang lang) { return rowDeck(row, lang); }, row.start));
    // States the developers review besides the named ones.
    states.push_back(
        {"gallery-share-voice-long", QSize(static_cast<int>(ShareImage::side), static_cast<int>(ShareImage::side)),
            [](SettingsStoreObject&, Lang lang) -> QWidget* {
                // A deck without a voice card throws here instead of giving a picture of some
                // other card; the model above is made with a voice for this reason.
                const ShareDeck deck = longArchetypeDeck(lang);
                return new SharePictureSample(deck.cards.at(deck.index(ShareCardTag::voiceProfile).value()), lang);
            }});
    states.push_back(carousel(
        "gallery-share-copied", [](Lang lang) { return Samples::shareDeck(lang); }, ShareCardTag::timeSaved,
        [](ShareRequest& request) { request.show(K::shareImageCopied, true); }));
    states.push_back(carousel(
        "gallery-share-last-card", [](Lang lang) { return Samples::shareDeck(lang); }, ShareCardTag::voiceProfile));
    return states;
}

std::vector<SnapshotFiles> ShareStates::cardImages()
{
    std::vector<SnapshotFiles> images;
    for (const ShareRow& row : shareRows()) {
        // Only the name is ready now; the decks and PNG bytes are made when the function is
        // called, so a name left out by the filter costs no drawing.
        images.push_back({"share-png-" + row.name, [row] {
                              std::vector<SnapshotFile> files;
                              for (const Lang lang : Snapshot::langs)
                                  for (const Appearance appearance : Snapshot::appearances) {
                                      const ShareDeck deck = rowDeck(row, lang);
                                      const std::optional<std::size_t> card = deck.index(row.start);
                                      // A deck without the row's card has no picture of it.
                                      if (!card)
                                          continue;
                                      // Named by the same rule as the window images: the row
                                      // "words" in Arabic and dark becomes
                                      // "share-png-words-ar-dark.png".
                                      files.push_back({Snapshot::fileName("share-png-" + row.name, lang, appearance),
                                          ShareImage::png(deck.cards[*card], lang, appearance == Appearance::dark)});
                                  }
                              return files;
                          }});
    }
    return images;
}

} // namespace zorvi::app

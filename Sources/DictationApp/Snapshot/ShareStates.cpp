#include "Snapshot/ShareStates.h"

#include "Insights/InsightsModel.h"
#include "Kit/Theme/ThemeContext.h"
#include "SettingsStore/ShareRequest.h"
#include "Share/ShareCarousel.h"
#include "Share/ShareImage.h"
#include "ShareCards/ShareDeck.h"

#include <QPainter>
#include <QWidget>
#include <functional>

namespace zorvi::app {

namespace {

// The sample month of the images.
constexpr std::string_view shareSampleMonth = "2025-05";

// Draws the exported picture of a card in the image's appearance, pixel for
// pixel: the snapshot of this view is the file a user saves.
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
        QImage picture = ShareImage::image(m_card, m_lang, ThemeContext::of(this).isDark());
        picture.setDevicePixelRatio(ShareImage::scale);
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), picture);
    }

private:
    ShareCard m_card;
    Lang m_lang;
};

VoiceProfile shareSampleVoice(Lang lang, bool longArchetype = false)
{
    VoiceProfile profile;
    if (lang == Lang::ar)
        profile.archetype = longArchetype ? "الراوي الليلي الذي يحكي كل شيء بالتفصيل" : "الراوي الليلي";
    else
        profile.archetype
            = longArchetype ? "The Midnight Storyteller Who Explains Everything" : "The Night Storyteller";
    profile.catchphrase = "-";
    profile.mostCorrectedWord = "-";
    profile.mostActiveTime = "-";
    return profile;
}

InsightsModel shareSampleModel(Lang lang, std::int64_t streak = 12, bool longArchetype = false)
{
    InsightsModel model;
    model.wpm = 142;
    model.streak = streak;
    model.longest = 30;
    model.thisMonth = 12345;
    model.total = 184230;
    model.voice = VoiceReady {shareSampleVoice(lang, longArchetype)};
    return model;
}

ShareDeck shareSampleDeck(Lang lang, std::optional<Milestone> milestone = std::nullopt,
    std::optional<std::int64_t> last30 = std::nullopt, std::int64_t monthWords = 12345)
{
    return ShareDeck::make(
        shareSampleModel(lang), monthWords, std::nullopt, lang == Lang::ar, shareSampleMonth, milestone, last30);
}

// The first card of the tag in the sample deck that has it.
ShareCard shareSampleCard(Lang lang, ShareCardTag tag, std::optional<Milestone> milestone = std::nullopt,
    std::optional<std::int64_t> last30 = std::nullopt)
{
    const ShareDeck deck = shareSampleDeck(lang, milestone, last30);
    return deck.cards.at(deck.index(tag).value());
}

SnapshotState sharePicture(std::string name, std::function<ShareCard(Lang)> card)
{
    return {std::move(name), QSize(static_cast<int>(ShareImage::side), static_cast<int>(ShareImage::side)),
        [card = std::move(card)](
            SettingsStoreObject&, Lang lang) -> QWidget* { return new SharePictureSample(card(lang), lang); }};
}

// A sheet whose request never removes its message: the image shows it as it appears.
SnapshotState shareSheet(std::string name, std::function<ShareDeck(Lang)> deck, ShareCardTag start,
    std::function<void(ShareRequest&)> prepare = {})
{
    return {std::move(name), QSize(ShareCarousel::sheetWidth, 0),
        [deck = std::move(deck), start, prepare = std::move(prepare)](SettingsStoreObject&, Lang lang) -> QWidget* {
            auto request = std::make_shared<ShareRequest>(
                deck(lang), start, lang, [](Seconds, std::function<void()>) {}, [] { return std::string("sample"); });
            if (prepare)
                prepare(*request);
            return new ShareCarousel(std::move(request));
        }};
}

} // namespace

std::vector<SnapshotState> ShareStates::states()
{
    const Milestone words {MilestoneKind::words, 100000};
    const Milestone streak {MilestoneKind::streak, 30};
    const Milestone top {MilestoneKind::topUser, 202505};
    return {
        sharePicture(
            "share-card-month-words", [](Lang lang) { return shareSampleCard(lang, ShareCardTag::monthWords); }),
        sharePicture("share-card-time-saved", [](Lang lang) { return shareSampleCard(lang, ShareCardTag::timeSaved); }),
        sharePicture("share-card-streak", [](Lang lang) { return shareSampleCard(lang, ShareCardTag::streak); }),
        sharePicture("share-card-voice", [](Lang lang) { return shareSampleCard(lang, ShareCardTag::voiceProfile); }),
        sharePicture("share-card-voice-long",
            [](Lang lang) {
                const ShareDeck deck = ShareDeck::make(
                    shareSampleModel(lang, 12, true), 0, std::nullopt, lang == Lang::ar, shareSampleMonth);
                return deck.cards.at(deck.index(ShareCardTag::voiceProfile).value());
            }),
        sharePicture("share-card-milestone-words",
            [words](Lang lang) { return shareSampleCard(lang, ShareCardTag::milestone, words); }),
        sharePicture("share-card-milestone-streak",
            [streak](Lang lang) { return shareSampleCard(lang, ShareCardTag::milestone, streak); }),
        sharePicture("share-card-milestone-top-user",
            [top](Lang lang) { return shareSampleCard(lang, ShareCardTag::milestone, top, 48210); }),
        sharePicture("share-card-milestone-top-user-short",
            [top](Lang lang) { return shareSampleCard(lang, ShareCardTag::milestone, top); }),
        shareSheet(
            "share-sheet-month", [](Lang lang) { return shareSampleDeck(lang); }, ShareCardTag::monthWords),
        shareSheet(
            "share-sheet-milestone", [words](Lang lang) { return shareSampleDeck(lang, words); },
            ShareCardTag::milestone),
        shareSheet(
            "share-sheet-last-card", [words](Lang lang) { return shareSampleDeck(lang, words); },
            ShareCardTag::voiceProfile),
        shareSheet(
            "share-sheet-one-card",
            [](Lang lang) {
                InsightsModel model = shareSampleModel(lang, 1);
                model.voice = VoiceHidden {};
                return ShareDeck::make(model, 0, std::nullopt, lang == Lang::ar, shareSampleMonth,
                    Milestone {MilestoneKind::topUser, 202505}, 48210);
            },
            ShareCardTag::milestone),
        shareSheet(
            "share-sheet-copied", [](Lang lang) { return shareSampleDeck(lang); }, ShareCardTag::timeSaved,
            [](ShareRequest& request) { request.show(K::shareImageCopied, true); }),
    };
}

} // namespace zorvi::app

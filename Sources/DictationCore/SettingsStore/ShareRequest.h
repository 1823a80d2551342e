#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "SettingsStore/ShareAction.h"
#include "SettingsStore/ShareEffects.h"
#include "SettingsStore/Toast.h"
#include "ShareCards/ShareCard.h"
#include "ShareCards/ShareCardTag.h"
#include "ShareCards/ShareDeck.h"
#include "ShareCards/ShareStrip.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/TimerLimits.h"

#include <functional>
#include <optional>

namespace zorvi {

// One open share sheet: the deck it shows, the language of its cards, the
// selected card and the message at its bottom. The settings store holds the
// open one; the sheet's view observes it and calls it back. Main thread only.
class ShareRequest {
public:
    enum class Change { index, toast };
    // Which arrow key the sheet heard.
    enum class ArrowKey { left, right };

    // How long a message stays unless a newer one replaced it.
    static constexpr Seconds toastDuration {3};
    // A drag moves the selection once it travelled this far sideways, and
    // further sideways than up or down.
    static constexpr double dragTravel = 40;

    // Opens at the first card of `start`, or at the first card when the deck has none of it.
    ShareRequest(ShareDeck deck, ShareCardTag start, Lang lang, After schedule, NewId newId, ShareEffects effects = {});
    ShareRequest(const ShareRequest&) = delete;
    ShareRequest& operator=(const ShareRequest&) = delete;

    // The view's notification: the selection (animated) or the message changed.
    std::function<void(Change)> onChange;

    const ShareDeck& deck() const { return m_deck; }
    Lang lang() const { return m_lang; }
    int index() const { return m_index; }
    const std::optional<Toast>& toast() const { return m_toast; }
    // The deck's card at `index`, none when the index lies outside the deck.
    std::optional<ShareCard> selectedCard() const;
    // The positions the strip shows.
    ShareStrip::Range window() const;

    // A position outside the deck or the one already selected changes nothing.
    void select(int position);
    bool canGoPrevious() const;
    bool canGoNext() const;
    void previous();
    void next();
    // Left goes back in English and forward in Arabic, whose cards run right to left.
    void arrowKey(ArrowKey key);
    // A finished drag over the strip, by its travel in points (x grows rightwards).
    void dragEnded(double dx, double dy);

    // The button's work on the selected card, painted dark or light. Nothing
    // happens without a selected card.
    void perform(ShareAction action, bool dark);

    // Shows the text of the key; it goes after `toastDuration`.
    void show(K key, bool check);

private:
    void changed(Change change);
    bool copySelected(const ShareCard& card, bool dark);
    void save(const ShareCard& card, bool dark);

    ShareDeck m_deck;
    Lang m_lang;
    After m_schedule;
    NewId m_newId;
    ShareEffects m_effects;
    int m_index {0};
    std::optional<Toast> m_toast;
    // Counts the messages shown, so that a message's timer knows whether a newer one replaced it.
    int m_toastSerial {0};
    AliveGuard m_alive;
};

} // namespace zorvi

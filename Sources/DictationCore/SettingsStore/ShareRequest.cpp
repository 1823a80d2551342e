/*
 * Moves the selection of an open share sheet and runs its buttons. Arrow keys, drags and the step
 * methods all end in `select`, which alone checks the bounds and reports an index change. Buttons
 * go through `perform`, which takes the selected card to the picture, file and link ports and
 * reports back through `show`. Callbacks that run later are wrapped by the alive guard because
 * they capture `this`.
 */
#include "SettingsStore/ShareRequest.h"

#include "Interface/L10n.h"
#include "SettingsStore/LinkOpenerPort.h"
#include "SettingsStore/SaveFilePort.h"
#include "SettingsStore/ShareImagePort.h"

#include <cmath>

namespace zorvi {

// `m_index` is looked up in `m_deck`, not in the moved-from parameter, so `m_deck` must stay
// declared before it.
ShareRequest::ShareRequest(
    ShareDeck deck, ShareCardTag start, Lang lang, After schedule, NewId newId, ShareEffects effects)
    : m_deck(std::move(deck))
    , m_lang(lang)
    , m_schedule(std::move(schedule))
    , m_newId(std::move(newId))
    , m_effects(std::move(effects))
    , m_index(static_cast<int>(m_deck.index(start).value_or(0)))
{ }

std::optional<ShareCard> ShareRequest::selectedCard() const
{
    if (m_index < 0 || m_index >= static_cast<int>(m_deck.cards.size()))
        return std::nullopt;
    return m_deck.cards[static_cast<std::size_t>(m_index)];
}

ShareStrip::Range ShareRequest::window() const
{
    return ShareStrip::window(m_index, static_cast<int>(m_deck.cards.size()));
}

void ShareRequest::select(int position)
{
    if (position < 0 || position >= static_cast<int>(m_deck.cards.size()) || position == m_index)
        return;
    m_index = position;
    changed(Change::index);
}

bool ShareRequest::canGoPrevious() const
{
    return m_index > 0;
}

bool ShareRequest::canGoNext() const
{
    // The size is cast before the subtraction: an empty deck gives 0 < -1, which is false, where
    // an unsigned size would wrap to a huge number.
    return m_index < static_cast<int>(m_deck.cards.size()) - 1;
}

void ShareRequest::previous()
{
    // At the first card this asks for -1, which `select` ignores.
    select(m_index - 1);
}

void ShareRequest::next()
{
    select(m_index + 1);
}

void ShareRequest::arrowKey(ArrowKey key)
{
    // Two equal truths mean forward: right in English, or left in Arabic (false == false).
    const bool forward = (key == ArrowKey::right) == (m_lang != Lang::ar);
    forward ? next() : previous();
}

void ShareRequest::dragEnded(double dx, double dy)
{
    // Exactly 40 points is not enough. In English, dx = -60 with dy = 10 goes to the next card,
    // while dy = 70 would leave the selection alone.
    if (!(std::abs(dx) > dragTravel && std::abs(dx) > std::abs(dy)))
        return;
    // The next card lies to the right in English and to the left in Arabic,
    // so a drag towards the leading edge brings it in.
    const bool towardsNext = m_lang == Lang::ar ? dx > 0 : dx < 0;
    towardsNext ? next() : previous();
}

void ShareRequest::perform(ShareAction action, bool dark)
{
    const std::optional<ShareCard> card = selectedCard();
    if (!card)
        return;
    switch (action) {
    case ShareAction::copyImage:
        if (copySelected(*card, dark))
            show(K::shareImageCopied, true);
        return;
    case ShareAction::savePng:
        save(*card, dark);
        return;
    case ShareAction::shareToX:
    case ShareAction::shareToLinkedIn: {
        // The copy comes before the browser opens, and the link opens even if the copy failed;
        // only the paste hint depends on it.
        const bool copied = copySelected(*card, dark);
        if (m_effects.links)
            m_effects.links->open(action == ShareAction::shareToX ? card->xURL() : card->linkedInURL());
        if (copied)
            show(K::sharePasteHint, true);
        return;
    }
    }
}

bool ShareRequest::copySelected(const ShareCard& card, bool dark)
{
    return m_effects.images && m_effects.images->copy(card, m_lang, dark);
}

void ShareRequest::save(const ShareCard& card, bool dark)
{
    std::optional<Bytes> png = m_effects.images ? m_effects.images->png(card, m_lang, dark) : std::nullopt;
    if (!png || !m_effects.files) {
        show(K::shareSaveFailed, false);
        return;
    }
    m_effects.files->save(card.fileName, std::move(*png), m_alive.weakly([this](SaveFilePort::Result result) {
        if (result == SaveFilePort::Result::failed)
            show(K::shareSaveFailed, false);
    }));
}

void ShareRequest::show(K key, bool check)
{
    Toast toast;
    toast.id = m_newId ? m_newId() : std::string();
    toast.text = std::string(L10n::t(key, m_lang));
    toast.check = check;
    m_toast = std::move(toast);
    // With messages shown at 0 s and 2 s, the first timer fires at 3 s, finds serial 2 instead of
    // 1 and leaves the newer message until 5 s.
    const int serial = ++m_toastSerial;
    changed(Change::toast);
    // Without a scheduler the message stays until another replaces it.
    if (!m_schedule)
        return;
    m_schedule(toastDuration, m_alive.weakly([this, serial] {
        // A newer message keeps its own time.
        if (m_toast && m_toastSerial == serial) {
            m_toast.reset();
            changed(Change::toast);
        }
    }));
}

void ShareRequest::changed(Change change)
{
    if (onChange)
        onChange(change);
}

} // namespace zorvi

/*
 * Holds the one share request: an empty deck is refused and leaves an open request in place, while
 * any other deck replaces it.
 */
#include "SettingsStore/SettingsStore.h"
#include "SettingsStore/ShareRequest.h"
#include "ShareCards/ShareDeck.h"

namespace zorvi {

bool SettingsStore::openShare(ShareDeck deck, ShareCardTag start, Lang lang)
{
    if (deck.empty())
        return false;
    m_share = std::make_shared<ShareRequest>(std::move(deck), start, lang, m_schedule, m_newId, m_shareEffects);
    notify(StoreChange::share);
    return true;
}

void SettingsStore::closeShare()
{
    if (!m_share)
        return;
    m_share.reset();
    notify(StoreChange::share);
}

} // namespace zorvi

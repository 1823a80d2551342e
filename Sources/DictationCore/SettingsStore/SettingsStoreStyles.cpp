/*
 * Keeps style changes that have not reached the service in m_pendingStyle, with a copy in the
 * cache, and sends them one request at a time. saveStyleOutcome merges a change in and starts a
 * flush; sendPendingStyle repeats until nothing is left or a request fails. m_flushingStyle guards
 * the loop and is cleared before done, so that done may start a new flush.
 */
#include "SettingsStore/SettingsStore.h"

namespace zorvi {

void SettingsStore::setPendingStyle(StyleChange change)
{
    m_pendingStyle = std::move(change);
    m_cache.setPendingStyle(m_pendingStyle);
    notify(StoreChange::pendingStyle);
}

void SettingsStore::saveStyle(const StyleChange& change)
{
    saveStyleOutcome(change, true);
}

void SettingsStore::saveStyleOutcome(const StyleChange& change, bool toastIfRefused, Finished done)
{
    if (!done)
        done = [](WriteOutcome) {};
    if (change.isEmpty()) {
        done(WriteSaved {});
        return;
    }
    StyleChange pending = m_pendingStyle;
    pending.merge(change);
    setPendingStyle(std::move(pending));
    flushStyle(toastIfRefused, std::move(done));
}

void SettingsStore::flushStyle(bool toastIfRefused, Finished done)
{
    if (!done)
        done = [](WriteOutcome) {};
    // A running flush sends what was added meanwhile; an empty change or a
    // missing profile waits in the cache for a later load.
    if (m_flushingStyle || m_pendingStyle.isEmpty() || !m_profile) {
        done(WriteFailed {});
        return;
    }
    m_flushingStyle = true;
    sendPendingStyle(m_session, toastIfRefused, std::move(done));
}

void SettingsStore::sendPendingStyle(int session, bool toastIfRefused, Finished done)
{
    // What this request covers, kept to tell it later from entries added while it runs.
    const StyleChange sent = m_pendingStyle;
    writeRecomputedOutcome([sent](const UserSettings& settings) { return sent.patch(settings); }, Offline::quiet,
        [this, session, toastIfRefused, sent, done](WriteOutcome outcome) {
            if (session != m_session) {
                m_flushingStyle = false;
                done(WriteFailed {});
                return;
            }
            // Nothing is removed here: the whole change stays pending for a later flush.
            if (std::holds_alternative<WriteFailed>(outcome)) {
                m_flushingStyle = false;
                done(outcome);
                return;
            }
            // Entries changed while the request ran are still pending.
            setPendingStyle(m_pendingStyle.removing(sent));
            // A refused change has already been dropped above, or each later flush would send it
            // again.
            if (std::holds_alternative<WriteInvalid>(outcome)) {
                if (toastIfRefused)
                    showText(couldNotSaveText());
                m_flushingStyle = false;
                done(outcome);
                return;
            }
            // If a was sent and b was chosen meanwhile, b is left over and goes out now, and done
            // waits for it.
            if (!m_pendingStyle.isEmpty()) {
                sendPendingStyle(session, toastIfRefused, done);
                return;
            }
            m_flushingStyle = false;
            done(outcome);
        });
}

} // namespace zorvi

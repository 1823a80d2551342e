/*
 * Takes an import from file bytes to a preview screen and on to the server. startImport reads the
 * file and shows the preview, confirmImport sends its rows, and the answer either closes the
 * screen or frees it for another try. Two numbers guard against late answers: the session tells
 * whether the account is still the same, the screen number whether the same preview is still open.
 */
#include "SettingsStore/SettingsStore.h"

#include "Interface/DictionaryCopy.h"
#include "Interface/L10n.h"
#include "Profile/ProfileAPIError.h"
#include "Profile/ProfileServicePort.h"

namespace zorvi {

namespace {

K errorKey(ImportFileError error)
{
    switch (error) {
    case ImportFileError::tooLarge:
        return K::importTooLarge;
    case ImportFileError::tooManyRows:
        return K::importTooManyRows;
    case ImportFileError::empty:
        return K::importEmpty;
    case ImportFileError::unreadable:
        return K::importUnreadable;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new one is not handled.
    return K::importUnreadable;
}

// An exception_ptr can be examined only by rethrowing it, and it must not be null. Any error other
// than Unreachable counts as the server having been reached.
bool isUnreachable(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ProfileAPIError& apiError) {
        return apiError.as<ProfileAPIError::Unreachable>() != nullptr;
    } catch (...) {
        return false;
    }
}

} // namespace

ImportCurrent SettingsStore::importCurrent() const
{
    ImportCurrent current;
    if (!m_profile)
        return current;
    for (const DictionaryEntry& entry : m_profile->dictionary)
        current.words.push_back(entry.term);
    for (const Replacement& replacement : m_profile->replacements)
        current.corrections.push_back(replacement.from);
    for (const Snippet& snippet : m_profile->snippets)
        current.snippets.push_back(snippet.cue);
    return current;
}

void SettingsStore::startImport(ImportKind kind, const std::optional<Bytes>& data, std::string fileName)
{
    // Both failures return before m_importScreen is touched, so a preview that is already open
    // stays.
    if (!data) {
        showKey(K::importUnreadable);
        return;
    }
    auto made = ImportPreview::make(kind, *data, importCurrent());
    if (const auto* error = std::get_if<ImportFileError>(&made)) {
        showKey(errorKey(*error));
        return;
    }
    m_importScreen
        = ImportScreen {std::get<ImportPreview>(std::move(made)), std::move(fileName), false, ++m_importPreviews};
    notify(StoreChange::importScreen);
}

void SettingsStore::closeImport()
{
    m_importScreen.reset();
    notify(StoreChange::importScreen);
}

void SettingsStore::confirmImport()
{
    // A second confirm while the first is running is ignored, so the rows are not sent twice.
    if (!m_importScreen || m_importScreen->importing)
        return;
    m_importScreen->importing = true;
    notify(StoreChange::importScreen);
    const int session = m_session;
    const int number = m_importScreen->number;
    m_sync.writeStarted();
    publishSync();

    // If preview 3 is sent, closed and followed by preview 4, the answer to 3 finds number 4 and
    // leaves that screen alone, though its message still shows.
    auto ownScreen = [this, number] { return m_importScreen && m_importScreen->number == number; };
    m_client->importFile(m_importScreen->preview.kind, m_importScreen->preview.serverRows(),
        m_alive.weakly([this, session, ownScreen](std::variant<ImportFileAnswer, std::exception_ptr> outcome) {
            // An answer for an account that signed out since changes nothing.
            if (session != m_session) {
                // Every path through this callback calls finishWrite once, to match writeStarted
                // above.
                finishWrite(true);
                return;
            }
            if (const auto* answer = std::get_if<ImportFileAnswer>(&outcome)) {
                if (answer->view)
                    apply(*answer->view);
                if (ownScreen())
                    closeImport();
                if (answer->add < 1)
                    showKey(K::importNothingNew);
                else
                    showText(DictionaryCopy::imported(answer->add, m_lang));
                finishWrite(true);
                return;
            }
            const bool unreachable = isUnreachable(std::get<std::exception_ptr>(outcome));
            if (unreachable)
                setUnreachable(true);
            if (ownScreen()) {
                // Lets confirmImport run again with the same preview.
                m_importScreen->importing = false;
                notify(StoreChange::importScreen);
            }
            showKey(K::importFailed);
            // A refusal by a server that was reached still ends the write as true; only an
            // unreachable server ends it as false.
            finishWrite(!unreachable);
        }));
}

} // namespace zorvi

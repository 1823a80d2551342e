/*
 * Carries profile writes from waiting for a profile to reporting the result. startWrite waits
 * through whenLoaded, marks the write in m_sync and sends it with the session number;
 * afterProfileRequest then applies the answered profile or lets report turn the error into
 * messages and a WriteOutcome. runWrite sends a fixed body, while writeRecomputedOutcome computes
 * its patch again after a conflict. The Flavour decides how much the store itself shows of an
 * error and how much is left to the caller.
 */
#include "SettingsStore/SettingsStore.h"

#include "Interface/L10n.h"
#include "Profile/ProfileAPIError.h"
#include "Profile/ProfileServicePort.h"
#include "SettingsStore/SheetRules.h"
#include "Support/Defaults.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// What the store needs to know of a failed profile request.
struct Failure {
    // A conflict comes with the service's profile and a validation error with its code; the other
    // two fill in neither.
    enum class Kind { conflict, unreachable, validation, other };
    Kind kind {Kind::other};
    std::optional<ProfileView> serviceProfile;
    std::string code;
};

// An exception_ptr can be looked into only by rethrowing it, and it must not be null.
Failure classify(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ProfileAPIError& apiError) {
        if (const auto* conflict = apiError.as<ProfileAPIError::Conflict>())
            return {Failure::Kind::conflict, conflict->profile, {}};
        if (apiError.as<ProfileAPIError::Unreachable>())
            return {Failure::Kind::unreachable, std::nullopt, {}};
        if (const auto* validation = apiError.as<ProfileAPIError::Validation>())
            return {Failure::Kind::validation, std::nullopt, validation->code};
    } catch (...) {
        // Every other error is reported alike.
    }
    return {};
}

bool isSaved(const WriteOutcome& outcome)
{
    return std::holds_alternative<WriteSaved>(outcome);
}

} // namespace

std::string SettingsStore::couldNotSaveText() const
{
    return m_lang == Lang::ar ? "تعذّر الحفظ. هل زورفي يعمل؟" : "Couldn't save. Is Zorvi running?";
}

void SettingsStore::show(Toast toast)
{
    m_toast = std::move(toast);
    m_toastShownAt = m_clock();
    notify(StoreChange::toast);
}

void SettingsStore::showText(std::string text)
{
    show(Toast {m_newId(), std::move(text), {}, false, std::nullopt, {}});
}

void SettingsStore::showKey(K key)
{
    showText(std::string(L10n::t(key, m_lang)));
}

// Without an error the fields are dropped too, so none stays marked when the text is gone.
void SettingsStore::setFormError(std::optional<std::string> error, std::vector<SheetForm::Field> fields)
{
    m_form.errorFields = error ? std::move(fields) : std::vector<SheetForm::Field> {};
    m_form.error = std::move(error);
    notify(StoreChange::form);
}

void SettingsStore::setFormMode(SheetForm::Mode mode)
{
    m_form.mode = mode;
    notify(StoreChange::form);
}

// The website sheet is checked first, since its codes have texts of their own. Otherwise duplicate
// gives the correction text in correct mode and the word text in other modes, and a code not
// listed falls back to errRequired.
std::string SettingsStore::validationMessage(const std::string& code) const
{
    if (m_sheet && std::holds_alternative<AddWebsiteSheet>(*m_sheet))
        return code == "invalid" ? std::string(L10n::t(K::errWebsite, m_lang)) : couldNotSaveText();
    if (code == "duplicate")
        return std::string(
            L10n::t(m_form.mode == SheetForm::Mode::correct ? K::errDuplicateCorrection : K::errDuplicateWord, m_lang));
    if (code == "too_long")
        return std::string(L10n::t(K::errTooLongWord, m_lang));
    if (code == "full")
        return std::string(L10n::t(K::dictFull, m_lang));
    return std::string(L10n::t(K::errRequired, m_lang));
}

// With a profile in place next runs before this returns, otherwise after the load. A session that
// changed during the load gives stale, so that a write meant for one account is not sent for
// another.
void SettingsStore::whenLoaded(std::function<void(Readiness)> next)
{
    if (m_profile) {
        next(Readiness::ready);
        return;
    }
    // A write made before the first load waits for it and then goes ahead.
    const int session = m_session;
    load([this, session, next] {
        if (session != m_session)
            next(Readiness::stale);
        else
            next(m_profile ? Readiness::ready : Readiness::offline);
    });
}

// reachedServer is true also for a conflict or a refusal: the write failed, but the service
// answered.
void SettingsStore::finishWrite(bool reachedServer)
{
    m_sync.writeFinished(reachedServer);
    publishSync();
}

WriteOutcome SettingsStore::report(Flavour flavour, Offline offline, const std::exception_ptr& error)
{
    const bool quiet = flavour == Flavour::recomputed && offline == Offline::quiet;
    const Failure failure = classify(error);
    switch (failure.kind) {
    // The service's profile is applied even though the write failed, so that the next write starts
    // from what is stored now.
    case Failure::Kind::conflict:
        apply(*failure.serviceProfile);
        showKey(K::couldntSave);
        finishWrite(true);
        return WriteFailed {};
    case Failure::Kind::unreachable:
        setUnreachable(true);
        // Items stay silent because the outcome goes to their caller; a general write always
        // tells, a recomputed one only with Offline::toast.
        if (flavour == Flavour::general || (flavour == Flavour::recomputed && !quiet))
            showKey(K::serverUnreachable);
        finishWrite(false);
        return WriteFailed {};
    case Failure::Kind::validation:
        // Without an open sheet no form would show the refusal, so a toast does.
        if (flavour != Flavour::item && !quiet) {
            // The service names no field: every field of the sheet is marked.
            if (m_sheet)
                setFormError(validationMessage(failure.code), SheetRules::fields(*m_sheet, m_form.mode));
            else
                showText(couldNotSaveText());
        }
        finishWrite(true);
        return WriteInvalid {failure.code};
    case Failure::Kind::other:
        if (flavour != Flavour::item)
            showText(couldNotSaveText());
        finishWrite(false);
        return WriteFailed {};
    }
    return WriteFailed {};
}

void SettingsStore::afterProfileRequest(int session, Flavour flavour, Offline offline, ProfileRetry::Outcome outcome,
    std::function<void(WriteOutcome)> finish)
{
    // An answer for an account that has signed out since installs nothing.
    if (session != m_session) {
        // Balances the writeStarted from startWrite without saying whether the service was
        // reached.
        m_sync.writeDropped();
        publishSync();
        finish(WriteFailed {});
        return;
    }
    if (auto* view = std::get_if<ProfileView>(&outcome)) {
        // Applied before finish runs, because callers such as addSnippet read the new list from
        // m_profile in their callback.
        apply(*view);
        finishWrite(true);
        finish(WriteSaved {});
        return;
    }
    finish(report(flavour, offline, std::get<std::exception_ptr>(outcome)));
}

// done must not be empty: it is called without a test when the profile is not ready, and m_sync
// then hears nothing of the write. send runs only with a profile loaded, so it may read m_profile
// directly.
void SettingsStore::startWrite(Offline offline, Finished done, std::function<void(int session)> send)
{
    whenLoaded([this, offline, done = std::move(done), send = std::move(send)](Readiness readiness) {
        if (readiness != Readiness::ready) {
            if (readiness == Readiness::offline && offline == Offline::toast)
                showKey(K::serverUnreachable);
            done(WriteFailed {});
            return;
        }
        m_sync.writeStarted();
        publishSync();
        send(m_session);
    });
}

void SettingsStore::runWrite(Flavour flavour, WriteBody body, Finished done)
{
    startWrite(Offline::toast, done, [this, flavour, body = std::move(body), done](int session) {
        // The body takes the revision as an argument, so that the same change can be sent with a
        // different one.
        ProfileRetry::performAsync(
            m_profile->revision, body, m_alive.weakly([this, session, flavour, done](ProfileRetry::Outcome outcome) {
                afterProfileRequest(session, flavour, Offline::toast, std::move(outcome), done);
            }));
    });
}

void SettingsStore::write(WriteBody body, Saved done)
{
    runWrite(Flavour::general, std::move(body), [done](WriteOutcome outcome) {
        if (done)
            done(isSaved(outcome));
    });
}

void SettingsStore::writeItemOutcome(WriteBody body, Finished done)
{
    runWrite(
        Flavour::item, std::move(body), done ? std::move(done) : [](WriteOutcome) {});
}

// For patches that depend on the settings they change. Say the profile has revision 5 and the
// service already 7: the first request ends in a conflict, the service's profile is applied, patch
// runs again on its settings and goes out with 7. A second conflict is reported and not retried.
// patch must therefore bear being called twice.
void SettingsStore::writeRecomputedOutcome(Patch patch, Offline offline, Finished done)
{
    if (!done)
        done = [](WriteOutcome) {};
    startWrite(offline, done, [this, patch = std::move(patch), offline, done](int session) {
        auto retry = m_alive.weakly([this, session, patch, offline, done](ProfileRetry::Outcome outcome) {
            // The session comes first: a conflict for an account signed out since must not install
            // its profile, and afterProfileRequest drops the write.
            if (session == m_session) {
                if (auto* error = std::get_if<std::exception_ptr>(&outcome)) {
                    Failure failure = classify(*error);
                    if (failure.kind == Failure::Kind::conflict) {
                        // The service's profile is shown at once; the patch is computed again on its settings.
                        apply(*failure.serviceProfile);
                        m_client->patchSettings(patch(m_profile->settings), m_profile->revision,
                            m_alive.weakly([this, session, offline, done](ProfileRetry::Outcome second) {
                                afterProfileRequest(session, Flavour::recomputed, offline, std::move(second), done);
                            }));
                        return;
                    }
                }
            }
            afterProfileRequest(session, Flavour::recomputed, offline, std::move(outcome), done);
        });
        m_client->patchSettings(patch(m_profile->settings), m_profile->revision, std::move(retry));
    });
}

// The body holds its own copy of m_client and not this, so it does not reach into the store when
// it runs.
SettingsStore::WriteBody SettingsStore::settingsPatch(Json::object_t patch) const
{
    return [client = m_client, patch = std::move(patch)](std::int64_t revision, ProfileRetry::Done answer) {
        client->patchSettings(patch, revision, std::move(answer));
    };
}

void SettingsStore::patchSettingsOutcome(Json::object_t patch, Finished done)
{
    writeItemOutcome(settingsPatch(std::move(patch)), std::move(done));
}

// The new value does not depend on the old one, so the patch need not be computed again after a
// conflict.
void SettingsStore::setSetting(const std::string& key, Json value, Saved done)
{
    write(settingsPatch({{key, std::move(value)}}), std::move(done));
}

// Sent outside startWrite: it does not wait for a load, leaves no mark in m_sync and passes no
// revision. Any error gives the same general message.
void SettingsStore::undo(const RecentItem& item)
{
    const int session = m_session;
    m_client->undo(item.id, m_alive.weakly([this, session](ProfileRetry::Outcome outcome) {
        if (session != m_session)
            return;
        if (auto* view = std::get_if<ProfileView>(&outcome)) {
            apply(*view);
            showKey(K::toastRemovedNever);
            return;
        }
        showText(couldNotSaveText());
    }));
}

} // namespace zorvi

/*
 * Bridges the callback-style profile port to the client's coroutines. A method starts the client's
 * call and passes the task, with a shared pointer to the client, to a helper coroutine that awaits
 * it and posts the outcome to the main thread. Profile changes and imports report the exception
 * itself, while the optional lookups reduce a failure to an empty value. The helpers' own tasks
 * are dropped by the callers, and with QCoro the coroutine still runs to its end.
 */
#include "Adapters/Service/ProfileServiceAdapter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"

#include <nlohmann/json.hpp>

namespace zorvi::app {

namespace {

// The answer, or what the call threw.
template <typename T>
QCoro::Task<> answerOrError(std::shared_ptr<ProfileClient> keepAlive, QCoro::Task<T> task,
    std::function<void(std::variant<T, std::exception_ptr>)> done)
{
    // Starts out holding a default T and is overwritten on both paths below, so T must be
    // default-constructible.
    std::variant<T, std::exception_ptr> outcome;
    try {
        outcome = co_await task;
    } catch (...) {
        // Keeps the exception as a pointer, because nobody awaits this coroutine and a throw would
        // never reach `done`.
        outcome = std::current_exception();
    }
    completeOnMain(std::move(done), std::move(outcome));
    // The client's coroutine is a member function that uses the client, so the client must outlive
    // it even if the adapter is destroyed meanwhile. The reference is let go only once the outcome
    // is on its way.
    keepAlive.reset();
}

// The answer, or nothing for any failure.
template <typename T>
QCoro::Task<> answerOrNothing(
    std::shared_ptr<ProfileClient> keepAlive, QCoro::Task<T> task, std::function<void(std::optional<T>)> done)
{
    std::optional<T> value;
    try {
        value = co_await task;
    } catch (...) {
        // The reason for the failure is dropped here; `done` learns only that there is no value.
        value.reset();
    }
    completeOnMain(std::move(done), std::move(value));
    keepAlive.reset();
}

} // namespace

ProfileServiceAdapter::ProfileServiceAdapter(std::shared_ptr<ProfileClient> client)
    : m_client(std::move(client))
{ }

void ProfileServiceAdapter::get(ProfileDone done)
{
    // The client's task starts as soon as it is created, so the request is under way before the
    // helper begins to wait.
    answerOrError<ProfileView>(m_client, m_client->get(), std::move(done));
}

void ProfileServiceAdapter::patchSettings(Json::object_t patch, std::int64_t revision, ProfileDone done)
{
    answerOrError<ProfileView>(m_client, m_client->patchSettings(std::move(patch), revision), std::move(done));
}

void ProfileServiceAdapter::add(
    ProfileCollection collection, Json::object_t fields, std::int64_t revision, ProfileDone done)
{
    answerOrError<ProfileView>(m_client, m_client->add(collection, std::move(fields), revision), std::move(done));
}

void ProfileServiceAdapter::edit(
    ProfileCollection collection, std::string id, Json::object_t fields, std::int64_t revision, ProfileDone done)
{
    // The id and the fields are moved into the client's coroutine, which keeps them for as long as
    // the request runs.
    answerOrError<ProfileView>(
        m_client, m_client->edit(collection, std::move(id), std::move(fields), revision), std::move(done));
}

void ProfileServiceAdapter::remove(
    ProfileCollection collection, std::string id, std::int64_t revision, ProfileDone done)
{
    answerOrError<ProfileView>(m_client, m_client->remove(collection, std::move(id), revision), std::move(done));
}

void ProfileServiceAdapter::undo(std::string recentId, ProfileDone done)
{
    answerOrError<ProfileView>(m_client, m_client->undo(std::move(recentId)), std::move(done));
}

void ProfileServiceAdapter::importFile(ImportKind kind, std::vector<Json> rows, ImportDone done)
{
    // The `false` is `dryRun`: imports through this port are always meant to take effect.
    answerOrError<ImportFileAnswer>(m_client, m_client->importFile(kind, std::move(rows), false), std::move(done));
}

void ProfileServiceAdapter::presets(std::function<void(std::optional<SpellingPresetLists>)> done)
{
    // Callers get an empty optional on failure and so must be able to do without the presets.
    answerOrNothing(m_client, m_client->presets(), std::move(done));
}

void ProfileServiceAdapter::styleTargets(std::function<void(std::optional<std::vector<StyleTarget>>)> done)
{
    answerOrNothing(m_client, m_client->styleTargets(), std::move(done));
}

void ProfileServiceAdapter::account(std::function<void(std::optional<AccountInfo>)> done)
{
    answerOrNothing(m_client, m_client->account(), std::move(done));
}

void ProfileServiceAdapter::deleteAccount(std::function<void(std::exception_ptr)> done)
{
    // Any epoch: the deletion is this application's own request.
    answerOrFailure(m_client, m_client->deleteAccount(std::nullopt), std::move(done));
}

} // namespace zorvi::app

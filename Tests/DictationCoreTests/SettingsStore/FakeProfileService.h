#pragma once

#include "Profile/ProfileAPIError.h"
#include "Profile/ProfileServicePort.h"

#include <deque>
#include <stdexcept>
#include <string>

namespace zorvi::test {

// Keeps every call until the test answers it, so that a test decides what
// runs while a request is in flight.
class FakeProfileService final : public ProfileServicePort {
public:
    struct Call {
        // "get", "patch", "add", "edit", "remove", "undo".
        std::string name;
        std::int64_t revision {0};
        Json::object_t body;
        std::string id;
        ProfileDone done;
        std::optional<ProfileCollection> collection;
    };

    void get(ProfileDone done) override { calls.push_back({"get", 0, {}, {}, std::move(done), std::nullopt}); }
    void patchSettings(Json::object_t patch, std::int64_t revision, ProfileDone done) override
    {
        calls.push_back({"patch", revision, std::move(patch), {}, std::move(done), std::nullopt});
    }
    void add(ProfileCollection collection, Json::object_t fields, std::int64_t revision, ProfileDone done) override
    {
        calls.push_back({"add", revision, std::move(fields), {}, std::move(done), collection});
    }
    void edit(ProfileCollection collection, std::string id, Json::object_t fields, std::int64_t revision,
        ProfileDone done) override
    {
        calls.push_back({"edit", revision, std::move(fields), std::move(id), std::move(done), collection});
    }
    void remove(ProfileCollection collection, std::string id, std::int64_t revision, ProfileDone done) override
    {
        calls.push_back({"remove", revision, {}, std::move(id), std::move(done), collection});
    }
    void undo(std::string recentId, ProfileDone done) override
    {
        calls.push_back({"undo", 0, {}, std::move(recentId), std::move(done), std::nullopt});
    }

    void importFile(ImportKind kind, std::vector<Json> rows, ImportDone done) override
    {
        imports.push_back({kind, std::move(rows), std::move(done)});
    }

    void deleteAccount(std::function<void(std::exception_ptr)> done) override { deletions.push_back(std::move(done)); }

    void presets(std::function<void(std::optional<SpellingPresetLists>)> done) override
    {
        ++presetRequests;
        done(presetAnswer);
    }
    void styleTargets(std::function<void(std::optional<std::vector<StyleTarget>>)> done) override
    {
        ++styleTargetRequests;
        done(styleTargetAnswer);
    }
    void account(std::function<void(std::optional<AccountInfo>)> done) override
    {
        accountCalls.push_back(std::move(done));
    }

    // Answers the oldest open call.
    Call next()
    {
        if (calls.empty())
            throw std::logic_error("no call is waiting");
        Call call = std::move(calls.front());
        calls.pop_front();
        return call;
    }
    void answer(const ProfileView& view) { next().done(view); }
    void fail(ProfileAPIError::Case error) { next().done(std::make_exception_ptr(ProfileAPIError(std::move(error)))); }
    void conflict(const ProfileView& view) { fail(ProfileAPIError::Conflict {view}); }
    // Forgets every call still waiting for an answer, as a service that goes away
    // answers none. A waiting write's completion holds this service (its retry
    // writes again through it), so a call left open would keep both alive.
    void dropOpenCalls()
    {
        calls.clear();
        accountCalls.clear();
        deletions.clear();
        imports.clear();
    }

    std::deque<Call> calls;
    // Catalogue answers are given at once.
    std::optional<SpellingPresetLists> presetAnswer;
    std::optional<std::vector<StyleTarget>> styleTargetAnswer;
    int presetRequests {0};
    int styleTargetRequests {0};
    std::deque<std::function<void(std::optional<AccountInfo>)>> accountCalls;
    std::deque<std::function<void(std::exception_ptr)>> deletions;
    struct Import {
        ImportKind kind;
        std::vector<Json> rows;
        ImportDone done;
    };
    std::deque<Import> imports;
};

inline ProfileView profileAt(std::int64_t revision)
{
    ProfileView view;
    view.revision = revision;
    view.settings.uiLanguage = "en";
    return view;
}

} // namespace zorvi::test

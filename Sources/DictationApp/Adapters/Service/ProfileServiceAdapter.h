#pragma once

#include "Profile/ProfileServicePort.h"

#include <memory>

namespace zorvi::app {

class ProfileClient;

// The settings store's profile calls through the REST client. Each call runs
// the client's coroutine; its answer, or what it threw, reaches the completion
// from the main thread's event loop.
class ProfileServiceAdapter final : public ProfileServicePort {
public:
    explicit ProfileServiceAdapter(std::shared_ptr<ProfileClient> client);

    void get(ProfileDone done) override;
    void patchSettings(Json::object_t patch, std::int64_t revision, ProfileDone done) override;
    void add(ProfileCollection collection, Json::object_t fields, std::int64_t revision, ProfileDone done) override;
    void edit(ProfileCollection collection, std::string id, Json::object_t fields, std::int64_t revision,
        ProfileDone done) override;
    void remove(ProfileCollection collection, std::string id, std::int64_t revision, ProfileDone done) override;
    void undo(std::string recentId, ProfileDone done) override;
    void importFile(ImportKind kind, std::vector<Json> rows, ImportDone done) override;
    void presets(std::function<void(std::optional<SpellingPresetLists>)> done) override;
    void styleTargets(std::function<void(std::optional<std::vector<StyleTarget>>)> done) override;
    void account(std::function<void(std::optional<AccountInfo>)> done) override;
    void deleteAccount(std::function<void(std::exception_ptr)> done) override;

private:
    std::shared_ptr<ProfileClient> m_client;
};

} // namespace zorvi::app

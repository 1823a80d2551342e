#pragma once

#include "Profile/AccountInfo.h"
#include "Profile/ImportFileAnswer.h"
#include "Profile/ImportKind.h"
#include "Profile/ProfileCollection.h"
#include "Profile/ProfileRetry.h"
#include "Settings/SpellingPresetLists.h"
#include "Settings/StyleTarget.h"
#include "Support/Json.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// The service's profile calls as the settings store makes them. Every
// completion runs once, on the main thread, never before the call returned.
// Profile answers carry the service's profile or the thrown failure
// (ProfileAPIError, or JsonDecodeError for an answer that did not decode).
class ProfileServicePort {
public:
    using ProfileDone = ProfileRetry::Done;

    virtual ~ProfileServicePort() = default;

    virtual void get(ProfileDone done) = 0;
    virtual void patchSettings(Json::object_t patch, std::int64_t revision, ProfileDone done) = 0;
    virtual void add(ProfileCollection collection, Json::object_t fields, std::int64_t revision, ProfileDone done) = 0;
    virtual void edit(
        ProfileCollection collection, std::string id, Json::object_t fields, std::int64_t revision, ProfileDone done)
        = 0;
    virtual void remove(ProfileCollection collection, std::string id, std::int64_t revision, ProfileDone done) = 0;
    virtual void undo(std::string recentId, ProfileDone done) = 0;
    // Uploads readable rows of a file; no revision, no dry run.
    using ImportDone = std::function<void(std::variant<ImportFileAnswer, std::exception_ptr>)>;
    virtual void importFile(ImportKind kind, std::vector<Json> rows, ImportDone done) = 0;

    // Deletes the signed-in account (any sign-in epoch): nothing on success, else what was thrown.
    virtual void deleteAccount(std::function<void(std::exception_ptr)> done) = 0;

    // These answer nothing on any failure: the store retries them at its next load.
    virtual void presets(std::function<void(std::optional<SpellingPresetLists>)> done) = 0;
    virtual void styleTargets(std::function<void(std::optional<std::vector<StyleTarget>>)> done) = 0;
    virtual void account(std::function<void(std::optional<AccountInfo>)> done) = 0;
};

} // namespace zorvi

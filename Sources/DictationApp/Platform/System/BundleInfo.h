#pragma once

#include "Service/ApiEnvironment.h"
#include "Support/Json.h"

#include <QString>
// The keys are held by value, so the complete type is needed here.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi::app {

// The bundle information keys of this build, read from "Info.json", which
// CMake writes at configure time. The file is looked for next to the
// executable first (an installed layout), then at the path of the build tree.
class BundleInfo {
public:
    static constexpr std::string_view identifierKey = "ZorviIdentifier";
    static constexpr std::string_view versionKey = "ZorviVersion";
    // The build number shown beside the version; "?" when absent.
    static constexpr std::string_view buildKey = "ZorviBuild";
    static constexpr std::string_view defaultEnvironmentKey = "ZorviDefaultEnvironment";
    static constexpr std::string_view nodePathKey = "DictationNodePath";
    static constexpr std::string_view updateFeedKey = "ZorviUpdateFeedURL";
    static constexpr std::string_view updatePublicKeyKey = "ZorviUpdatePublicKey";
    // The sign-in provider of the local environment, for a development set-up
    // that runs its own provider.
    static constexpr std::string_view localSignInBaseKey = "ZorviLocalSignInBaseURL";
    // Stands in when the bundle names no identifier.
    static constexpr std::string_view fixedIdentifier = "com.zorvi.app";

    BundleInfo() = default;
    // Only a JSON object carries keys; anything else counts as an empty bundle.
    explicit BundleInfo(Json keys);

    // A missing or unreadable file gives an empty bundle.
    static BundleInfo fromFile(const QString& path);
    // This process's bundle, read once on first use.
    static const BundleInfo& main();
    static QString mainPath();

    // The value under `key` when it is a string.
    std::optional<std::string> string(std::string_view key) const;

    std::string bundleIdentifier() const;
    std::optional<std::string> shortVersion() const;
    // "local" and "staging" name those environments; anything else, present
    // or not, means production.
    ApiEnvironment defaultEnvironment() const;
    // The local environment's own sign-in provider: an HTTPS address, or a
    // plain HTTP one on the loopback interface; anything else is ignored.
    std::optional<QString> localSignInBase() const;

private:
    Json m_keys {Json::object()};
};

} // namespace zorvi::app

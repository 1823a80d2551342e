#pragma once

#include "Support/RawEnum.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The service installation the whole application talks to. Every address of
// the service and of its sign-in provider derives from it; it is chosen once at
// launch and never changes while the process runs.
enum class ApiEnvironment { production, staging, local };

template <>
inline constexpr auto rawTable<ApiEnvironment> = std::to_array<RawPair<ApiEnvironment>>({
    {ApiEnvironment::production, "production"},
    {ApiEnvironment::staging, "staging"},
    {ApiEnvironment::local, "local"},
});

// The origin to which REST endpoint paths ("/v1/...") are appended.
std::string restBase(ApiEnvironment env);
// The dictation socket's address.
std::string dictateURL(ApiEnvironment env);
// The base of the hosted OAuth sign-in provider; its host names the provider
// instance a refresh token belongs to.
std::string signInBase(ApiEnvironment env);
// The OAuth client identifier registered at that provider.
std::string clientId(ApiEnvironment env);
// False while a build still carries the placeholder client identifier.
bool isSignInConfigured(ApiEnvironment env);

// A sign-in survives a switch of environment only between environments that
// use the same provider instance.
bool sharesSignIn(ApiEnvironment env, ApiEnvironment with);

// The environment to run with: the stored choice when it names one exactly,
// otherwise the build's default.
ApiEnvironment chosenEnvironment(const std::optional<std::string>& stored, ApiEnvironment buildDefault);

} // namespace zorvi

#pragma once

#include "History/LocalStorageMode.h"
#include "Profile/AccountFeatures.h"

#include <optional>
#include <string>

namespace zorvi {

struct UserSettings;

// The account's data switches as the history and context capture consult
// them: the loaded profile's settings win; while none is loaded the settings
// cache answers; a switch the account's features do not offer is off.
namespace DataSwitches {

// None while neither a profile nor a cached setting is known: recordings then wait in memory.
std::optional<LocalStorageMode> localStorage(const UserSettings* profile, const std::optional<std::string>& cached);
// Off until the account's features are known and offer cloud storage.
bool cloudStorage(const std::optional<AccountFeatures>& features, const UserSettings* profile, bool cached);
// Off until the account's features are known and offer context.
bool contextAwareness(const std::optional<AccountFeatures>& features, const UserSettings* profile, bool cached);

} // namespace DataSwitches

} // namespace zorvi

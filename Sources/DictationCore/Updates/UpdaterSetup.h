#pragma once

#include "Support/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Whether the updater may start at all.
namespace UpdaterSetup {

// The size of an Ed25519 public key.
inline constexpr std::size_t publicKeyBytes = 32;

// The key's Base64 text, trimmed of white space and line breaks at both ends,
// decoded strictly; nothing unless it gives exactly 32 bytes.
std::optional<Bytes> publicKey(std::string_view text);

// Only an installed application (not a build folder) with a valid public key
// and an allowed feed address (`FeedAddress::isAllowed`).
bool canStart(bool isAppBundle, const std::optional<std::string>& publicKey, const std::optional<std::string>& feedURL);

} // namespace UpdaterSetup

} // namespace zorvi

#pragma once

#include "Updates/WhatsNewEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The rules of the What's New card: the list of the "WhatsNew.json" resource
// and whether an entry is due for the running version.
namespace WhatsNew {

// The resource's largest size read.
inline constexpr std::size_t maxResourceBytes = 1024 * 1024;

// The most lines an entry holds per language, and the most Unicode scalars
// in a line: the card shows them all at once, in a window of its own size.
inline constexpr std::size_t maxLines = 12;
inline constexpr std::size_t maxLineScalars = 300;

// The entries of a JSON array of complete entries; nothing when the text is
// not one. A single entry that lacks a key, holds a value of the wrong type,
// or more or longer lines than the bounds fails the whole list.
std::optional<std::vector<WhatsNewEntry>> load(std::string_view text);
// The same, empty for anything that does not load.
std::vector<WhatsNewEntry> decode(std::string_view text);

// The stored text when present; else "0.2.0" for a user who ran a build from
// before the preference existed; else nothing (a first installation).
std::optional<std::string> effectiveLastSeen(const std::optional<std::string>& stored, bool hasPriorInstall);

// The first entry whose version equals the current one, when the last-seen
// version is strictly lower than the current one; both must parse.
std::optional<WhatsNewEntry> shouldShow(
    const std::optional<std::string>& lastSeen, std::string_view current, const std::vector<WhatsNewEntry>& entries);

} // namespace WhatsNew

} // namespace zorvi

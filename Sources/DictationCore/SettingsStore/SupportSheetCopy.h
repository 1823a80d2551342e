#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "SupportMessages/SupportEntry.h"
#include "Text/TextDirection.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

class SupportSheet;

// What the support sheet shows for its entry and its state: the texts, the
// line under the message and the direction the message is written in.
namespace SupportSheetCopy {

// The entry's menu text without its "…".
std::string title(SupportEntry entry, Lang lang);
K placeholder(SupportEntry entry);
// The design symbol of the entry's icon tile.
std::string_view symbol(SupportEntry entry);
// Why the message cannot go, or why it did not: too long first, in any
// phase; then the failed answer. None while editing, sending or sent.
std::optional<std::string> problem(const SupportSheet& sheet, Lang lang);
// "12 / 4,000": the trimmed length against the limit.
std::string counter(const SupportSheet& sheet);
// The message's own direction; an empty one follows the interface language.
TextDirection direction(std::string_view text, Lang lang);

} // namespace SupportSheetCopy

} // namespace zorvi

#pragma once

#include "Support/DefaultsValue.h"

#include <string_view>

namespace zorvi {

class Defaults;

// The per-application dictionary of dictionaries that both availability
// stores keep under one preference key.
namespace AvailabilityRecords {

// The stored dictionary; anything else (absent, a string, a dictionary with a
// value that is no dictionary) reads as empty.
DefaultsDictionary read(const Defaults& defaults, std::string_view key);
// Sets one entry and writes the whole dictionary back; an empty entry key writes nothing.
void write(Defaults& defaults, std::string_view key, std::string_view entryKey, DefaultsDictionary entry);

} // namespace AvailabilityRecords

} // namespace zorvi

#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Interface/TextRow.h"
#include "Shortcuts/ShortcutError.h"
#include "Styles/BuiltinTransform.h"
#include "Support/Clock.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

class TextTable;
enum class Tone;
enum class StyleCategory;

// The interface's fixed texts in English and Arabic, and the texts composed
// from them. Every function names its language; nothing here keeps state
// beyond the two tables, which are built on first use and only read after.
//
// Filling a looked-up text is the caller's work: a "%@" text goes through
// `format`, a "{0}" text through `replacing`; in Arabic the inserted value is
// isolated first (`BidiText::isolate` for names and free text,
// `BidiText::isolateLTR` for keys, shortcuts, numbers and paths).
namespace L10n {

// The Arabic text, else the English one, else the key's name. Never empty.
std::string_view t(K key, Lang lang);
// The same rule over given tables: the chosen one when it is not empty and
// holds the key, else the English one, else the key's name.
std::string_view lookup(K key, const TextTable& chosen, const TextTable& english);

const TextTable& en();
const TextTable& ar();
// The lists the tables are built from.
std::span<const TextRow> englishRows();
std::span<const TextRow> arabicRows();

// Every "%@" of the text replaced by the value. The value itself is never read
// as a format, whatever it holds.
std::string format(std::string_view text, std::string_view value);
// Every occurrence of the literal token ("{0}", "{1}", "{2}") replaced by the value.
std::string replacing(std::string_view text, std::string_view token, std::string_view value);

// How long ago an internet date-time was, as the service writes them (any
// number of fraction digits or none). Days are those of the time zone (an
// identifier such as "Asia/Dubai"); a text that is no such date gives "".
std::string relative(std::string_view date, TimePoint now, Lang lang, std::string_view timeZoneId);

// The hint under the resting indicator; `talk` is the talk shortcut's display name.
std::string restHint(std::string_view talk, Lang lang);
// "Formal · Work".
std::string toneLabel(Tone tone, StyleCategory category, Lang lang);
std::string shortcutError(const ShortcutError& error, Lang lang);
// The one name of a built-in transform in a language, wherever it shows
// (the transforms page, the result chips, View Changes).
std::string transformName(BuiltinTransform transform, Lang lang);
// The name of a transform offered again: a built-in's name, or the list's
// action; an unknown id is Fusha.
std::string againName(std::string_view id, Lang lang);
// A spoken instruction in the quote marks of its own direction, isolated.
std::string quotedInstruction(std::string_view instruction, Lang lang);
// The note about words a rewrite lost.
std::string checkNote(const std::vector<std::string>& missing, Lang lang);

} // namespace L10n

} // namespace zorvi

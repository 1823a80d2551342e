/*
 * Gives each sheet a string id; edit sheets add their item's id, so an entry with id 7 yields
 * "word-7". The final return stands for the one alternative left, the account deletion.
 */
#include "SettingsStore/SheetKind.h"

namespace zorvi {

std::string sheetId(const SheetKind& sheet)
{
    if (const auto* edit = std::get_if<EditWordSheet>(&sheet))
        return "word-" + edit->entry.id;
    if (const auto* edit = std::get_if<EditReplacementSheet>(&sheet))
        return "rep-" + edit->replacement.id;
    if (std::holds_alternative<AddDictionarySheet>(sheet))
        return "add";
    if (std::holds_alternative<AddSpellingSheet>(sheet))
        return "spelling";
    if (std::holds_alternative<AddWebsiteSheet>(sheet))
        return "website";
    return "delete-account";
}

} // namespace zorvi

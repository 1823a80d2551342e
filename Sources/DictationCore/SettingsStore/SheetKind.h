/*
 * Defines the closed set of modal sheets as a variant: the edit sheets carry the item being
 * edited, the others are empty tags. Equality compares the carried item too, whereas `sheetId`
 * uses only its id. A new alternative needs its own branch in `sheetId`, or it gets the deletion
 * sheet's id.
 */
#pragma once

#include "Profile/DictionaryEntry.h"
#include "Profile/Replacement.h"

#include <string>
#include <variant>

namespace zorvi {

// The modal sheet now presented.
struct EditWordSheet {
    DictionaryEntry entry;
    bool operator==(const EditWordSheet&) const = default;
};
struct EditReplacementSheet {
    Replacement replacement;
    bool operator==(const EditReplacementSheet&) const = default;
};
struct AddDictionarySheet {
    bool operator==(const AddDictionarySheet&) const = default;
};
struct AddSpellingSheet {
    bool operator==(const AddSpellingSheet&) const = default;
};
struct AddWebsiteSheet {
    bool operator==(const AddWebsiteSheet&) const = default;
};
struct DeleteAccountSheet {
    bool operator==(const DeleteAccountSheet&) const = default;
};
using SheetKind = std::variant<EditWordSheet, EditReplacementSheet, AddDictionarySheet, AddSpellingSheet,
    AddWebsiteSheet, DeleteAccountSheet>;

std::string sheetId(const SheetKind& sheet);

} // namespace zorvi

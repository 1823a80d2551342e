#pragma once

#include "Interface/K.h"
#include "SettingsStore/SheetForm.h"
#include "SettingsStore/SheetKind.h"

#include <optional>
#include <vector>

namespace zorvi {

// What the edit sheets decide for their views: which text fields a sheet
// shows, the sample each field holds while empty, when the main button waits,
// and which fields a submit finds wrong.
namespace SheetRules {

// The sheet's text fields, in the order shown.
std::vector<SheetForm::Field> fields(const SheetKind& sheet, SheetForm::Mode mode);

// The sample text of an empty field.
std::optional<K> placeholder(const SheetKind& sheet, SheetForm::Mode mode, SheetForm::Field field);

// Whether the main button waits: while a save is on its way (so that Return
// twice sends once), and in the website sheet while nothing usable is typed.
bool primaryDisabled(const SheetKind& sheet, const SheetForm& form);

// What a submit finds wrong with the typed texts, and in which fields.
struct Problem {
    K message;
    std::vector<SheetForm::Field> fields;

    bool operator==(const Problem&) const = default;
};
std::optional<Problem> check(const SheetKind& sheet, const SheetForm& form);

} // namespace SheetRules

} // namespace zorvi

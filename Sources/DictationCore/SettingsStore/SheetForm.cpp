/*
 * Tells whether a field is drawn as wrong; listed fields count only while an error is set.
 */
#include "SettingsStore/SheetForm.h"

#include <algorithm>

namespace zorvi {

bool SheetForm::marks(Field field) const
{
    return error.has_value() && std::find(errorFields.begin(), errorFields.end(), field) != errorFields.end();
}

} // namespace zorvi

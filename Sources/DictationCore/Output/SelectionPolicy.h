#pragma once

#include "Output/FocusedField.h"
#include "Output/SelectionStep.h"

namespace zorvi {

namespace SelectionPolicy {

// What a selection reader answers for the focused element. `secureInput` is the
// system's secure keyboard entry, which makes a synthetic copy useless. The
// field's reader is never called for a secure field.
SelectionStep decide(bool secureInput, const FocusedField& focused);

} // namespace SelectionPolicy

} // namespace zorvi

#pragma once

namespace zorvi {

// The desktop's accessibility bus, through which we read and type into other
// applications' fields.
namespace AccessibilityBus {

// The bus answers on the session bus, accessibility is switched on
// (org.a11y.Status IsEnabled) and libatspi could join it.
bool isEnabled();

} // namespace AccessibilityBus

} // namespace zorvi

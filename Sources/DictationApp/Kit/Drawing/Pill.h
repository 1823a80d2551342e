#pragma once

#include <QColor>

namespace zorvi::app {

// The indicator's dark pills and capsules: the same colours in the light and
// the dark appearance.
namespace Pill {

const QColor& background();
const QColor& text();
const QColor& label();
const QColor& muted();
const QColor& done();

} // namespace Pill

} // namespace zorvi::app

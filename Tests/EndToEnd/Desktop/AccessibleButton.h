#pragma once

#include <QString>
#include <sys/types.h>

namespace zorvi::test {

// Presses a button of another program as a screen reader would: through the
// accessibility bus, the first showing push button of the process whose name
// is `name`, by its default action. False when none is found.
namespace AccessibleButton {

bool press(pid_t pid, const QString& name);
// Toggles the first showing check box of that name the same way.
bool toggle(pid_t pid, const QString& name);
// Whether such a button is showing now.
bool showing(pid_t pid, const QString& name);
// The process's accessible tree, one line per element (role and name), for failure messages.
QString describe(pid_t pid);

} // namespace AccessibleButton

} // namespace zorvi::test

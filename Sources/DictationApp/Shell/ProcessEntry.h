#pragma once

#include <string>
#include <vector>

namespace zorvi {
class Defaults;
}

namespace zorvi::app {

// The process entry: picks the command-line mode; for a normal start, hands
// the arguments to an instance that already runs (and ends), else migrates
// the earlier build's data, seeds the onboarding step, creates the
// application delegate and runs the event loop until the application quits.
namespace ProcessEntry {

int run(int argc, char** argv);

// The arguments the toolkit is started with: on a Wayland desktop our windows
// are native where the compositor offers layer surfaces (the indicator's),
// else X windows on XWayland; a platform the user names is kept. Before the
// application object.
std::vector<std::string> toolkitArguments(const std::vector<std::string>& arguments);

// Stores the first onboarding step when the preferences name none: "done"
// after a prior install (as the migration found it), else "welcome".
void seedOnboardingStep(Defaults& defaults);

} // namespace ProcessEntry

} // namespace zorvi::app

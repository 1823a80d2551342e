#pragma once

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

// Stores the first onboarding step when the preferences name none: "done"
// after a prior install (as the migration found it), else "welcome".
void seedOnboardingStep(Defaults& defaults);

} // namespace ProcessEntry

} // namespace zorvi::app

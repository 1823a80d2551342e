#include "Wayland/GnomeTyping.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/RunningZorvi.h"
#include "Mutter/PortalDialog.h"

namespace zorvi::test::GnomeTyping {

namespace {

// How often the program's log holds `fragment` so far.
std::size_t times(RunningZorvi& app, const std::string& fragment)
{
    const std::string text = app.output();
    std::size_t found = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + fragment.size()))
        ++found;
    return found;
}

} // namespace

bool allow(RunningZorvi& app, std::string& problem)
{
    const std::string ended = "typing: no typing through the remote desktop";
    const std::string askedAgain = "typing: asked the desktop again";
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            // Only a program that knows its session ended asks again.
            if (!waitUntil([&] { return app.logged(ended); }, 30000)) {
                problem = "the window was not answered, and the session did not end: " + PortalDialog::describe();
                return false;
            }
            if (!PortalDialog::ensureBackEnd()) {
                problem = "GNOME's portal back end, started again, did not take its name on the bus";
                return false;
            }
            const std::size_t asked = times(app, askedAgain);
            RunningZorvi::hand({QStringLiteral("--action=hands-free")});
            if (!waitUntil([&] { return times(app, askedAgain) > asked; }, 30000)) {
                problem = "the program did not ask again";
                return false;
            }
        }
        if (PortalDialog::allowRemoteInteraction(attempt > 0 ? PortalDialog::restartedShowMs : 30000)
            && waitUntil([&] { return app.logged(allowedLine); }))
            return true;
    }
    problem = "the portal's dialog could not be answered:\n" + PortalDialog::describe();
    return false;
}

} // namespace zorvi::test::GnomeTyping

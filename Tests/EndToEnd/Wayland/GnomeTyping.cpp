#include "Wayland/GnomeTyping.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/RunningZorvi.h"
#include "Mutter/PortalDialog.h"

namespace zorvi::test::GnomeTyping {

namespace {

// The program's log lines that say typing through GNOME ended, or a request for it failed.
const std::string endedLine = "typing: no typing through the remote desktop";
const std::string failedLine = "typing: the desktop did not make a remote desktop session";

// The back end process that served when typing was last asked for.
long servingBackEnd = 0;

// How often the program's log holds `fragment` so far.
std::size_t times(RunningZorvi& app, const std::string& fragment)
{
    const std::string text = app.output();
    std::size_t found = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + fragment.size()))
        ++found;
    return found;
}

// Where the log last holds `fragment` (0: nowhere, else one past its start).
std::size_t lastAt(const std::string& text, const std::string& fragment)
{
    const auto at = text.rfind(fragment);
    return at == std::string::npos ? 0 : at + 1;
}

// The back end that served is gone: GNOME crashed, not the program.
bool backEndCrashed()
{
    return PortalDialog::backEndProcess() != servingBackEnd;
}

// Answers the window the program's request shows; true once the program says typing is allowed.
bool answer(RunningZorvi& app, std::size_t allowedBefore, int showMs)
{
    return PortalDialog::allowRemoteInteraction(showMs)
        && waitUntil([&] { return times(app, allowedLine) > allowedBefore; }, 30000);
}

// After a crash of the back end: started again, asked again, answered again.
bool allowAgain(RunningZorvi& app, std::string& problem)
{
    // A program that types still would take the press below for a dictation.
    if (!waitUntil([&] { return !typingAllowed(app); }, 30000)) {
        problem = "GNOME's back end crashed, and the program did not notice";
        return false;
    }
    if (!PortalDialog::ensureBackEnd()) {
        problem = "GNOME's portal back end, started again, did not take its name on the bus";
        return false;
    }
    servingBackEnd = PortalDialog::backEndProcess();
    const std::size_t allowedBefore = times(app, allowedLine);
    // The program asks again as the press meets typing ended, or by itself where a request of its failed.
    RunningZorvi::hand({QStringLiteral("--action=hands-free")});
    if (answer(app, allowedBefore, PortalDialog::restartedShowMs))
        return true;
    problem = "the portal's dialog could not be answered again:\n" + PortalDialog::describe();
    return false;
}

} // namespace

bool typingAllowed(RunningZorvi& app)
{
    const std::string text = app.output();
    const std::size_t allowed = lastAt(text, allowedLine);
    return allowed > lastAt(text, endedLine) && allowed > lastAt(text, failedLine);
}

void servedByTheRunningBackEnd()
{
    servingBackEnd = PortalDialog::backEndProcess();
}

bool allow(RunningZorvi& app, std::string& problem)
{
    servingBackEnd = PortalDialog::backEndProcess();
    if (answer(app, 0, 30000))
        return true;
    problem = "the portal's dialog could not be answered:\n" + PortalDialog::describe();
    for (int attempt = 0; attempt < 3 && backEndCrashed(); ++attempt) {
        if (allowAgain(app, problem))
            return true;
    }
    return false;
}

bool despiteBackEndCrashes(RunningZorvi& app, const std::function<bool(std::string&)>& step, std::string& problem)
{
    // Measured from when typing was allowed: a crash between steps counts too.
    for (int attempt = 0; attempt < 3; ++attempt) {
        problem.clear();
        if (step(problem))
            return true;
        if (!backEndCrashed())
            return false;
        std::string allowing;
        if (!allowAgain(app, allowing)) {
            problem += "; GNOME's back end crashed, and then " + allowing;
            return false;
        }
    }
    problem += "; GNOME's back end crashed at every try";
    return false;
}

} // namespace zorvi::test::GnomeTyping

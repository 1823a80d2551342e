// From a dictation's result handed to the inserter to its text readable in a
// native Wayland field (GTK 3, GTK 4, Qt 6), on the private headless sway of
// Tests/DictationAppTests/Wayland/with-sway.sh, KWin of with-kwin.sh or mutter
// of Tests/DictationAppTests/Mutter/with-mutter.sh (`make bench` runs all
// three, and KWin again without the portal): the paste goes as the
// application sends it, through sway's virtual keyboard, the desktop portal
// (on mutter once its dialog was answered) or KDE's fake input,
// and the compositor's data-control clipboard or mutter's own clipboard
// session, with the user's clipboard held by another client and read ahead as
// at the end of a dictation. Beside it, the paste floor in the same field:
// Ctrl+V alone with the text already on the clipboard, the compositor's own
// delivery that no inserter can beat. And result → text into the GTK 3
// field beside a program stopped on the accessibility bus.
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "AppTestSupport/EventLoop.h"
#include "KeyTap/InjectedKeys.h"
#include "Mutter/PortalDialog.h"
#include "Mutter/SeatKeyboard.h"
#include "Percentile.h"
#include "Platform/Accessibility/BusApplication.h"
#include "Platform/Clipboard/Clipboard.h"
#include "QtBenchmarkMain.h"
#include "Typing/StoppedProgram.h"
#include "Typing/TargetField.h"
#include "Wayland/KeeperKeyboard.h"
#include "Wayland/WaylandClipboardClient.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {
namespace {

using Clock = std::chrono::steady_clock;
using test::TargetField;

TargetField::Toolkit toolkitOf(std::int64_t index)
{
    static const TargetField::Toolkit toolkits[]
        = {TargetField::Toolkit::gtk, TargetField::Toolkit::gtk4, TargetField::Toolkit::qt};
    return toolkits[index];
}

const char* toolkitName(std::int64_t index)
{
    static const char* const names[] = {"gtk3", "gtk4", "qt6"};
    return names[index];
}

// Plasma's KWin (with-kwin.sh says so as a Plasma session does), GNOME's
// mutter (with-mutter.sh names the process that draws the portal's dialogs),
// else sway.
bool onKWin()
{
    return qgetenv("XDG_CURRENT_DESKTOP") == "KDE";
}

bool onMutter()
{
    return qEnvironmentVariableIsSet("PORTAL_DIALOGS_PID");
}

// A Plasma without the desktop portal (with-kwin.sh --no-portal): keys through KDE's fake input.
bool withoutPortal()
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return !bus || !bus->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"));
}

const char* compositorName()
{
    return onKWin() ? (withoutPortal() ? "kwin-fake-input" : "kwin") : onMutter() ? "mutter" : "sway";
}

// The user's clipboard held by another client: on mutter an X application's,
// which needs no window that mutter might refuse the focus.
class UsersCopy {
public:
    explicit UsersCopy(const std::string& text)
    {
        if (onMutter())
            m_x.emplace(text);
        else
            m_wayland.emplace(text);
    }

private:
    std::optional<test::OtherClient::Copy> m_x;
    std::optional<test::WaylandClipboardClient::Copy> m_wayland;
};

// The user's keyboard (on sway and mutter a seat without one has no keymap
// to follow; KWin gives the portal's back end or our fake input one) and the application's way
// of typing, made once as the application makes them.
struct Seat {
    std::optional<test::KeeperKeyboard> keyboard;
    std::optional<test::SeatKeyboard> mutterKeyboard;
    std::unique_ptr<TypingSession> typing;
    std::unique_ptr<TextInserter> inserter;
    std::unique_ptr<UsersCopy> users;
    bool allowed {true};

    Seat()
    {
        if (onMutter() ? !mutterKeyboard.emplace().ready() : !onKWin() && !keyboard.emplace("us").ready())
            return;
        typing = std::make_unique<TypingSession>(std::make_shared<InjectedKeys>(), Diagnostics::silent());
        inserter = std::make_unique<TextInserter>(typing->clipboard(), *typing->keys(), Diagnostics::silent());
        // GNOME asks the user at every start.
        if (onMutter())
            allowed = test::PortalDialog::allowRemoteInteraction();
        // The portal answers the start of its session on its own time.
        test::waitUntil([this] { return typing->keys()->available(); }, 10000);
    }

    std::string failure() const
    {
        if (!typing)
            return "the seat has no keyboard: needs Tests/DictationAppTests/Wayland/with-sway.sh or "
                   "Tests/DictationAppTests/Mutter/with-mutter.sh";
        const std::string keys = onKWin() && withoutPortal() ? "kde fake input"
            : onKWin() || onMutter()                         ? "portal remote desktop"
                                                             : "wayland virtual keyboard";
        const std::string clipboard = onMutter() ? "mutter remote desktop" : "wayland data control";
        if (typing->keysName() != keys || typing->clipboardName() != clipboard)
            return "types through " + typing->keysName() + " and " + typing->clipboardName() + ", not the " + keys
                + " and " + clipboard;
        if (!allowed)
            return "the portal's dialog could not be answered";
        if (!typing->keys()->available())
            return "the keys cannot be sent: " + keys + " did not start";
        return {};
    }
};

// One field per toolkit, kept across the repetitions of its benchmarks.
struct Desk {
    Seat seat;
    std::int64_t toolkit {-1};
    std::unique_ptr<TargetField> field;
    int round {0};
};

// Ended before the application object, whose event loop its parts need.
Desk& desk(std::int64_t toolkit)
{
    static std::unique_ptr<Desk> shared;
    static const bool cleanup = [] {
        qAddPostRoutine([] { shared.reset(); });
        return true;
    }();
    (void)cleanup;
    if (!shared)
        shared = std::make_unique<Desk>();
    if (shared->toolkit != toolkit) {
        shared->field.reset();
        shared->toolkit = toolkit;
        // Ours is offscreen; the target's own platform is Wayland.
        const QByteArray ours = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "wayland");
        shared->field = std::make_unique<TargetField>(toolkitOf(toolkit));
        qputenv("QT_QPA_PLATFORM", ours);
    }
    return *shared;
}

// Ready to measure, or why not.
std::string prepared(Desk& d)
{
    if (const std::string failure = d.seat.failure(); !failure.empty())
        return failure;
    if (!d.field->focusedAsItSays())
        return "the target field never got the focus";
    return {};
}

// A fresh word each time, so the wait cannot match an earlier one.
std::string nextWord(Desk& d)
{
    std::string word = "w";
    word += std::to_string(++d.round);
    return word;
}

bool arrives(TargetField& field, const std::string& word, Clock::time_point& readable)
{
    return test::waitUntil(
        [&] {
            readable = Clock::now();
            return field.text().ends_with(word);
        },
        10000);
}

std::string label(const benchmark::State& state)
{
    return std::string(compositorName()) + " " + toolkitName(state.range(0));
}

void resultToTextInNativeField(benchmark::State& state)
{
    state.SetLabel(label(state));
    Desk& d = desk(state.range(0));
    if (const std::string failure = prepared(d); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (auto _ : state) {
        // The user's clipboard, held by another client and read ahead while
        // the service writes; the last paste's restore is over.
        d.seat.users = std::make_unique<UsersCopy>("the user's own");
        test::settle(static_cast<int>((TextInserter::restoreDelay + TextInserter::restoreQuiet).count()) + 200);
        d.seat.inserter->readAhead();
        const std::string word = nextWord(d);
        const auto start = Clock::now();
        d.seat.inserter->insert(word, InsertMode::paste);
        Clock::time_point readable;
        if (!arrives(*d.field, word, readable)) {
            state.SkipWithError("the text did not arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(readable - start).count());
    }
}

// The same into a GTK field beside a program stopped on the accessibility
// bus (a hung one), which answers no look at the application in front. The
// dictation begins before each, untimed, as the talk key's press does.
void resultToTextBesideAStoppedProgram(benchmark::State& state)
{
    state.SetLabel(std::string(compositorName()) + " gtk3, a program stopped on the bus");
    // Started first, it has the focus until the field comes after it.
    const QByteArray ours = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    TargetField hung(TargetField::Toolkit::qt);
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    qputenv("QT_QPA_PLATFORM", ours);
    const auto hungPid = static_cast<pid_t>(hung.pid());
    const auto onTheBus = [hungPid] {
        const auto apps = BusApplication::listed();
        return std::any_of(
            apps.begin(), apps.end(), [hungPid](const BusApplication& app) { return app.pid == hungPid; });
    };
    if (!hung.focusedAsItSays() || !test::waitUntil(onTheBus, 20000)) {
        state.SkipWithError("the program to stop never came up on the accessibility bus");
        return;
    }
    desk(0).toolkit = -1;
    Desk& d = desk(0);
    if (const std::string failure = prepared(d); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const test::StoppedProgram stopped(hung.pid());
    for (auto _ : state) {
        d.seat.users = std::make_unique<UsersCopy>("the user's own");
        test::settle(static_cast<int>((TextInserter::restoreDelay + TextInserter::restoreQuiet).count()) + 200);
        static_cast<void>(FrontmostApp().current());
        d.seat.inserter->readAhead();
        // The result comes on a later turn of the event loop than the press.
        test::settle(50);
        const std::string word = nextWord(d);
        const auto start = Clock::now();
        d.seat.inserter->insert(word, InsertMode::paste);
        Clock::time_point readable;
        if (!arrives(*d.field, word, readable)) {
            state.SkipWithError("the text did not arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(readable - start).count());
    }
    // The next benchmark makes a field of its own, with the focus.
    d.toolkit = -1;
}

void pasteFloorInNativeField(benchmark::State& state)
{
    state.SetLabel(label(state));
    Desk& d = desk(state.range(0));
    if (const std::string failure = prepared(d); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    Clipboard& clipboard = d.seat.typing->clipboard();
    SyntheticKeys& keys = *d.seat.typing->keys();
    for (auto _ : state) {
        std::string word = " ";
        word += nextWord(d);
        clipboard.write({{QStringLiteral("text/plain"), QByteArray::fromStdString(word)}});
        test::settle(100);
        const auto start = Clock::now();
        if (!keys.paste(PasteChord::controlV)) {
            state.SkipWithError("the keys could not be sent");
            return;
        }
        Clock::time_point readable;
        if (!arrives(*d.field, word, readable)) {
            state.SkipWithError("the text did not arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(readable - start).count());
    }
}

double percentile95(const std::vector<double>& values)
{
    return bench::percentile(values, 0.95);
}

// Each toolkit's result → text beside its floor, in that order, so one field serves both.
const bool registered = [] {
    for (const int toolkit : {0, 1, 2}) {
        for (auto* measured : {benchmark::RegisterBenchmark("resultToTextInNativeField", resultToTextInNativeField),
                 benchmark::RegisterBenchmark("pasteFloorInNativeField", pasteFloorInNativeField)})
            measured->Arg(toolkit)
                ->ArgName("toolkit")
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(20)
                ->ComputeStatistics("p95", percentile95)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("resultToTextBesideAStoppedProgram", resultToTextBesideAStoppedProgram)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(10)
        ->ComputeStatistics("p95", percentile95)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    // Our own windows, if any, are offscreen; the GTK targets are native Wayland clients.
    qputenv("GDK_BACKEND", "wayland");
    return zorvi::bench::runWithQt<QApplication>(argc, argv);
}

/*
 * Sends shortcut hits into a ShortcutHitRouter and checks what reaches dictation, command mode,
 * the socket and the user's application. A hit first meets the sign-in and socket gate, then may
 * be held or delayed while this application is active, and only then acts on a controller. The
 * fixture records the router's outward calls in counters and lists, and the flags beside them can
 * be flipped between two hits. Delayed work is stored rather than timed, so a test checks the
 * waiting state first and then calls pass() to release it. Most tests hand hits straight to the
 * router; those about key timing or held chords also feed raw events through the scripted tap and
 * the monitor.
 */
#include "Routing/ShortcutHitRouter.h"

#include "Command/CommandController.h"
#include "Dictation/DictationScenario.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Shortcuts/KeyCode.h"
#include "Twins/InMemoryRewriter.h"
#include "Twins/InMemorySelection.h"
#include "Twins/InMemoryViewChanges.h"
#include "Twins/ScriptedKeyTap.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using A = ShortcutAction;
using ::testing::ElementsAre;

// The optional text is the id that a custom transform's hit carries; for the other actions it
// stays empty.
ShortcutHit down(A action, std::optional<std::string> custom = std::nullopt)
{
    return {action, ShortcutPhase::down, std::move(custom)};
}

ShortcutHit up(A action)
{
    return {action, ShortcutPhase::up, std::nullopt};
}

// The router between the real dictation controller, real command mode and a
// real hotkey monitor, every port a twin. Delayed work waits until the test
// lets the time pass.
class ShortcutHitRouterTest : public DictationScenario {
protected:
    ShortcutHitRouterTest()
    {
        at(0);
        commandFrontmost->setCurrent(mail);
        // Command mode shares the scenario's audio, server and inserter twins with dictation. Its
        // "start" and "stop" therefore appear in the same sentTypes() list, which tests that use
        // both must allow for.
        command = std::make_unique<CommandController>(CommandController::Collaborators {
            .audio = audio,
            .server = server,
            .indicator = indicator,
            .rewriter = std::make_shared<InMemoryRewriter>(),
            .selection = std::make_shared<InMemorySelection>(),
            .preview = std::make_shared<InMemoryViewChanges>(),
            .inserter = inserter,
            .frontmost = commandFrontmost,
            .replacer = replacer,
            // Command mode rewrites the last dictation when nothing is selected.
            .lastDictation = [] { return std::optional<std::string>("the last words"); },
            .lastDictationProtected = [] { return std::vector<std::string>(); },
            .onLastReplaced = [](const std::string&) {},
            .isKeyHeld = [] { return true; },
            .now = [this] { return clock; },
            .newId = [this] { return "command-" + std::to_string(++commandIds); },
        });
        // The router is given *command, so the command controller has to exist before this line.
        // The callbacks capture the fixture and read its flags when they are called, so setting
        // appActive or signedOut takes effect from the next hit without building a new router.
        router = std::make_unique<ShortcutHitRouter>(controller(), *command, monitor,
            ShortcutHitRouter::Collaborators {
                .signInRequired = [this] { return signedOut; },
                .connectIfIdle = [this] { ++connects; },
                .showNotice = [this](const Notice& notice) { routerNotices.push_back(notice.kind()); },
                .isActive = [this] { return appActive; },
                .deactivate = [this] { ++deactivations; },
                .after = [this](Seconds delay, std::function<void()> work) {
                    // Nothing runs here. The work is kept with the delay the router asked for, so
                    // a test can check that delay as well as the state before and after it.
                    delayed.push_back({delay, std::move(work)});
                },
                .stopPlayback = [this] { ++playbackStops; },
                .transforms = ShortcutHitRouter::Transforms {
                    .isRunning = [this] { return transformRunning; },
                    .prepare = [this] { transformCalls.push_back("prepare"); },
                    .run = [this](const std::string& id) { transformCalls.push_back("run " + id); },
                    .showChanges = [this] { transformCalls.push_back("showChanges"); },
                },
            });
    }

    void receive(const ShortcutHit& hit, ShortcutHitRouter::Held held = {}) { router->receive(hit, held); }

    // Runs the delayed work that is due after `seconds` more.
    void pass(double seconds)
    {
        // The list is taken out before any work runs, because the work may route a hit that asks
        // for another delay. That would push into the vector being walked and could invalidate the
        // loop; this way the new entry lands in the emptied list and waits for the next call.
        auto due = std::move(delayed);
        delayed.clear();
        for (auto& [delay, work] : due) {
            // The small margin keeps a delay of 0.15 due at pass(0.15) despite rounding. Work that
            // is not yet due goes back with its delay unchanged, so a single call has to cover the
            // whole delay: pass(0.1) twice does not release work of 0.15.
            if (delay.count() <= seconds + 1e-9)
                work();
            else
                delayed.emplace_back(delay, std::move(work));
        }
    }

    // Command mode recording an instruction.
    void startCommand()
    {
        receive(down(A::command));
        ASSERT_TRUE(command->isActive());
    }

    std::vector<std::string> insertedTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& insertion : inserter->insertions())
            texts.push_back(insertion.text);
        return texts;
    }

    // Declaration order matters from here to the router: the tap must exist before the monitor
    // that is built on it. Destruction runs the other way, so the router goes before the command
    // controller and the monitor it was given.
    ScriptedKeyTap tap;
    // The last argument runs posted work on the spot, so what the monitor hands over has happened
    // by the time tap.feed() returns and a test can check it on the next line.
    HotkeyMonitor monitor {tap, std::make_shared<InjectedKeys>(), [](std::function<void()> work) { work(); }};
    std::shared_ptr<InMemoryFrontmostApp> commandFrontmost = std::make_shared<InMemoryFrontmostApp>();
    std::unique_ptr<CommandController> command;
    std::unique_ptr<ShortcutHitRouter> router;

    // Inputs and records of the router's callbacks. The two flags are answers the router asks for;
    // the counters and lists below them grow when it calls out.
    bool signedOut {false};
    bool appActive {false};
    int connects {0};
    int deactivations {0};
    int playbackStops {0};
    int commandIds {0};
    std::vector<NoticeKind> routerNotices;
    std::vector<std::string> transformCalls;
    std::vector<std::pair<Seconds, std::function<void()>>> delayed;
};

// On a busy machine the talk key's press and release reach the application
// together, long after the user let go: the hold is what the key events'
// stamps say it was, whenever they are read.
class LateKeyEvents : public ShortcutHitRouterTest {
protected:
    void holdReadAtOnce(std::chrono::milliseconds held)
    {
        // Passes the monitor's hits on to the router one at a time in their order, each with the
        // modifiers held at the time. It has to be in place before the tap is fed, or the hits
        // would reach no router.
        monitor.setCallbacks({.onHits = [this](const std::vector<ShortcutHit>& hits, const std::set<Modifier>& keys) {
            for (const ShortcutHit& hit : hits)
                receive(hit, keys);
        }});
        ASSERT_TRUE(monitor.start(TapMode::listenOnly));
        // The scenario's clock stands at 3 s for both events, so by the clock the hold lasted no
        // time. Only the stamps tell its length: for 700 ms they are 5,000,000 and 5,700,000
        // microseconds.
        const std::chrono::microseconds pressed {5'000'000};
        at(3);
        tap.feed({TapInput::Kind::key, KeyCode::rightAlt, KeyChange::press, pressed});
        tap.feed({TapInput::Kind::key, KeyCode::rightAlt, KeyChange::release, pressed + held});
    }
};

TEST_F(LateKeyEvents, AHoldOfSevenTenthsReadInOneInstantSendsTheDictation)
{
    holdReadAtOnce(std::chrono::milliseconds(700));
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    // Time moves on before the check, so that a hint offered late would also be caught.
    tick(4);
    EXPECT_TRUE(offered->offers().empty()) << "no hint to hold down the key that was held";
}

TEST_F(LateKeyEvents, ATapOfATenthReadInOneInstantIsStillATap)
{
    holdReadAtOnce(std::chrono::milliseconds(100));
    EXPECT_EQ(controller().state(), State::listening) << "awaiting a second press";
    // The tap came at 3 s on the clock. By 3.6 s the wait for a second press has run out, so the
    // dictation is cancelled instead of sent, and the hint names the key that was tapped.
    tick(3.6);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    ASSERT_EQ(offered->offers().size(), 1U);
    EXPECT_EQ(offered->offers().front().notice, Notice::dontTap("Right Alt"));
}

TEST_F(ShortcutHitRouterTest, ASignedOutTalkHitShowsSignInFirstAndGoesNoFurther)
{
    signedOut = true;
    // Three hits give three notices: the router does not suppress a repeated one. The checks below
    // show that the gate ends the hit before the socket or either controller is touched.
    for (const A talk : {A::pushToTalk, A::handsFree, A::command})
        receive(down(talk));
    EXPECT_THAT(routerNotices, ElementsAre(NoticeKind::signInFirst, NoticeKind::signInFirst, NoticeKind::signInFirst));
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_FALSE(command->isActive());
    EXPECT_TRUE(sent().empty());

    // Other shortcuts still work while signed out.
    receive(down(A::pressEnter));
    EXPECT_EQ(keyPresser->presses().size(), 1U);
}

// The socket is wanted even when the engine then refuses the dictation.
TEST_F(ShortcutHitRouterTest, ATalkHitConnectsTheSocketEvenWhenListeningCannotStart)
{
    // With the server not ready, the dictation controller refuses to start. The count still rises
    // for the press and again for the release, since connecting belongs to the gate that both pass
    // through.
    server->setReady(false);
    receive(down(A::pushToTalk));
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(controller().state(), State::idle) << "the engine's own gate refused";
    receive(up(A::pushToTalk));
    EXPECT_EQ(connects, 2);

    receive(down(A::copyLast));
    EXPECT_EQ(connects, 2) << "only talk hits connect";
}

TEST_F(ShortcutHitRouterTest, ATalkKeyThatCancelsCommandModeHoldsItsHitsAndReleasesThemInOrder)
{
    startCommand();
    // The wait happens only while this application is the active one; the next test sends the same
    // hits with the flag off and the press is routed at once.
    appActive = true;
    receive(down(A::pushToTalk));
    EXPECT_FALSE(command->isActive()) << "command mode was cancelled at once";
    EXPECT_TRUE(router->holdsHits());
    EXPECT_EQ(controller().state(), State::idle) << "the press waits";
    receive(down(A::cancel));
    EXPECT_EQ(controller().state(), State::idle);
    // Two hits are held but only one delay was asked for: the second joins the queue of the first
    // and both are released together.
    ASSERT_EQ(delayed.size(), 1U);
    EXPECT_EQ(delayed.front().first, Seconds(0.15));

    // Command mode has already sent messages of its own through the shared server. Remembering the
    // count lets the check below look only at what the released hits sent.
    const auto sentBefore = sentTypes().size();
    pass(0.15);
    EXPECT_FALSE(router->holdsHits());
    // The press began a dictation and the Escape after it cancelled it; the
    // other order would have left it listening.
    EXPECT_EQ(controller().state(), State::idle);
    const auto types = sentTypes();
    EXPECT_THAT(std::vector<std::string>(types.begin() + static_cast<std::ptrdiff_t>(sentBefore), types.end()),
        ElementsAre("start", "cancel"));
}

TEST_F(ShortcutHitRouterTest, OnAnotherActiveApplicationTheTalkKeyCancelsCommandModeWithoutWaiting)
{
    startCommand();
    appActive = false;
    receive(down(A::pushToTalk));
    EXPECT_FALSE(router->holdsHits());
    EXPECT_FALSE(command->isActive());
    EXPECT_EQ(controller().state(), State::listening);
}

// The sign-in and socket gate comes before the hold: a hit that arrives
// while hits are held is still refused or connects at once.
TEST_F(ShortcutHitRouterTest, TheGateIsCheckedBeforeHitsAreHeld)
{
    startCommand();
    appActive = true;
    receive(down(A::pushToTalk));
    ASSERT_TRUE(router->holdsHits());
    // Starting command mode and pressing the talk key have connected already, so the check
    // compares against this count instead of zero.
    const int connectsBefore = connects;

    server->setReady(false);
    receive(down(A::handsFree));
    EXPECT_EQ(connects, connectsBefore + 1) << "connected before it was queued";

    signedOut = true;
    receive(up(A::pushToTalk));
    EXPECT_THAT(routerNotices, ElementsAre(NoticeKind::signInFirst));
    // Readiness and sign-in come back before the queue is released, because the held press needs a
    // ready server to start listening. The release refused in between was never queued, so being
    // signed in again does not bring it back.
    server->setReady(true);
    signedOut = false;

    pass(0.15);
    // The press and the hands-free lock were routed; the refused release never was.
    EXPECT_EQ(controller().state(), State::listening);
    const auto types = sentTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), "stop"), 0);
}

TEST_F(ShortcutHitRouterTest, TheCommandKeyDrivesCommandModeAndIsNeverHeldBack)
{
    receive(down(A::command));
    EXPECT_TRUE(command->isActive());
    EXPECT_EQ(playbackStops, 1) << "playback stops when command mode begins";
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});

    // With this application active, a talk key that interrupts command mode would now be held. The
    // command key is not, and pressing it again neither restarts command mode nor stops playback
    // twice: the list at the end holds a single "start".
    appActive = true;
    receive(down(A::command));
    EXPECT_FALSE(router->holdsHits()) << "only the talk keys wait";
    EXPECT_EQ(playbackStops, 1) << "already active: no second stop";

    at(1);
    receive(up(A::command));
    EXPECT_THAT(sentTypes(), ElementsAre("start", "stop"));
}

// A shortcut pressed while talking cancels the dictation; its own action then
// runs as if the dictation had been idle.
TEST_F(ShortcutHitRouterTest, AfterACancelTheShortcutIsRoutedAgainAsIfIdle)
{
    // A finished dictation is needed first, so that there is a last text for the paste below to
    // insert.
    dictate(0, 1);
    reply("first words");
    ASSERT_EQ(controller().state(), State::idle);
    ASSERT_THAT(insertedTexts(), ElementsAre("first words"));

    at(2);
    receive(down(A::pushToTalk));
    ASSERT_EQ(controller().state(), State::listening);
    // One hit does two things here: it cancels the running dictation, then is routed again and
    // pastes. The second "first words" comes from that paste, as the cancelled dictation got no
    // reply.
    receive(down(A::pasteLast));
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_THAT(insertedTexts(), ElementsAre("first words", "first words"))
        << "the paste ran once the dictation was cancelled";
    EXPECT_FALSE(monitor.dictationBusy());
}

TEST_F(ShortcutHitRouterTest, TheBusyFlagFollowsTheDictationAfterEveryRoutedHit)
{
    // The router, not the dictation controller's test scenario, is expected to keep the monitor's
    // flag in step: set once the press is routed, cleared once the cancel is.
    receive(down(A::pushToTalk));
    EXPECT_TRUE(monitor.dictationBusy());
    receive(down(A::cancel));
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_FALSE(monitor.dictationBusy());
}

TEST_F(ShortcutHitRouterTest, ActionsOnTheUsersApplicationWaitUntilThisOneIsNoLongerActive)
{
    dictate(0, 1);
    reply("kept");
    // The router has to step aside first: it deactivates this application, waits 0.15 s and only
    // then inserts, so the text goes to the user's application.
    appActive = true;
    receive(down(A::pasteLast));
    EXPECT_EQ(deactivations, 1);
    EXPECT_THAT(insertedTexts(), ElementsAre("kept")) << "not yet";
    pass(0.15);
    EXPECT_THAT(insertedTexts(), ElementsAre("kept", "kept"));

    receive(down(A::transform1));
    // Preparing happens at once and only the run waits for the delay. With the application
    // inactive, as further down, both follow directly from the hit.
    EXPECT_THAT(transformCalls, ElementsAre("prepare"));
    pass(0.15);
    EXPECT_THAT(transformCalls, ElementsAre("prepare", "run polish"));

    appActive = false;
    // The hit's own text becomes part of the id, so "abc" runs as "custom:abc". Without a text not
    // even the preparation is called, and the list stays at four entries.
    receive(down(A::customTransform, "abc"));
    EXPECT_THAT(transformCalls, ElementsAre("prepare", "run polish", "prepare", "run custom:abc"));
    receive(down(A::customTransform));
    EXPECT_EQ(transformCalls.size(), 4U) << "a custom chord without an id runs nothing";
}

TEST_F(ShortcutHitRouterTest, ABusyTransformAndTheChangesView)
{
    // The busy check comes before the preparation: the list checked further down holds
    // "showChanges" alone, so this hit added neither "prepare" nor a run.
    transformRunning = true;
    receive(down(A::transform2));
    EXPECT_THAT(routerNotices, ElementsAre(NoticeKind::transformRunning));
    transformRunning = false;

    receive(down(A::viewChanges));
    EXPECT_THAT(transformCalls, ElementsAre("showChanges"));
    startCommand();
    receive(down(A::viewChanges));
    EXPECT_THAT(transformCalls, ElementsAre("showChanges")) << "nothing while command mode is active";
}

// Held with right Alt, a chord that names left Alt still matches; the held
// modifiers beyond the chord go with the Return.
TEST_F(ShortcutHitRouterTest, PressEnterFindsItsChordOnEitherSide)
{
    ShortcutSet set = ShortcutSet::defaults();
    // The chord names left Alt while right Alt is held. The Alt key belongs to the chord and is
    // taken out; of the rest, left Shift goes with the Return and Caps Lock is dropped.
    set.bindings[A::pressEnter] = {KeyChord {{Modifier::leftAlt}, KeyCode::enter}};
    monitor.install(set);
    receive(down(A::pressEnter), {Modifier::rightAlt, Modifier::leftShift, Modifier::capsLock});
    ASSERT_EQ(keyPresser->presses().size(), 1U);
    EXPECT_EQ(keyPresser->presses().front(), (std::set<Modifier> {Modifier::leftShift}));

    // Left Control matches no installed chord, so the router cannot tell which held keys belong to
    // the shortcut and sends none of them.
    receive(down(A::pressEnter), {Modifier::leftControl});
    EXPECT_EQ(keyPresser->presses().back(), std::set<Modifier> {}) << "no chord matched: a plain Return";
}

TEST_F(ShortcutHitRouterTest, EitherSideAddsEachModifiersTwin)
{
    // Right Alt brings left Alt with it, while Fn and Caps Lock have no other side and pass
    // through unchanged.
    EXPECT_EQ(ShortcutHitRouter::eitherSide({Modifier::rightAlt, Modifier::fn, Modifier::capsLock}),
        (std::set<Modifier> {Modifier::leftAlt, Modifier::rightAlt, Modifier::fn, Modifier::capsLock}));
}

TEST_F(ShortcutHitRouterTest, AnotherKeyCancelsACommandOnlyWhileItsChordIsDown)
{
    startCommand();
    // Command mode was started by a hit given straight to the router, so the monitor has seen no
    // key go down and isDown(A::command) is false. Another key then leaves the command running.
    router->otherKey();
    EXPECT_TRUE(command->isActive()) << "the matcher holds no command chord";

    ShortcutSet set = ShortcutSet::defaults();
    // A chord of a modifier alone has no key code. Once it is installed and its key fed through
    // the tap, the monitor reports the command as down, which is the condition for another key to
    // cancel it.
    set.bindings[A::command] = {KeyChord {{Modifier::rightControl}, std::nullopt}};
    monitor.install(set);
    ASSERT_TRUE(monitor.start(TapMode::listenOnly));
    tap.feed({TapInput::Kind::key, Modifiers::keyCode(Modifier::rightControl), KeyChange::press});
    ASSERT_TRUE(monitor.isDown(A::command));
    router->otherKey();
    EXPECT_FALSE(command->isActive());
    monitor.stop();
}

} // namespace
} // namespace zorvi

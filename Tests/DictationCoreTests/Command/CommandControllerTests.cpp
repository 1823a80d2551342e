#include "Command/CommandController.h"

#include "ViewChanges/ChangeDiff.h"
#include "Twins/InMemoryAudio.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryReplacer.h"
#include "Twins/InMemoryRewriter.h"
#include "Twins/InMemorySelection.h"
#include "Twins/InMemoryServer.h"
#include "Twins/InMemoryTransformer.h"
#include "Twins/InMemoryViewChanges.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

// Set as the frontmost app by the fixture. The tests expect it whole in rewrite and transform
// requests, but the "start" message is expected to carry just the bundle id, window title and
// site.
const AppContext mail {"org.example.Mail", "Re: plans", std::string("mail.example.org"), false};

ViewChangesState hidden()
{
    return {ViewChangesState::Hidden {}};
}
// An empty instruction stands for a session that failed before any instruction was understood;
// otherwise the text is what Retry sends again.
ViewChangesState failed(std::string instruction)
{
    return {ViewChangesState::Failed {std::move(instruction)}};
}
// The origin tells a running command from a running transform, so comparing whole states also
// checks which of the two the window shows.
ViewChangesState working(ViewChanges::Origin origin)
{
    return {ViewChangesState::Working {std::move(origin)}};
}
ViewChanges::Origin command(std::string instruction)
{
    return {ViewChanges::Origin::Command {std::move(instruction)}};
}
ViewChanges::Origin transform(std::string id)
{
    return {ViewChanges::Origin::Transform {std::move(id)}};
}
IndicatorState notice(NoticeKind kind)
{
    return IndicatorState::notice(Notice(kind));
}

// A selection whose replace runs a callback first, as a focused field might
// let other events run while the replacement is typed.
class ReentrantSelection final : public SelectionPort {
public:
    SelectionRead read() override { return SelectedText {{"Our meeting is at noon", false}}; }
    ReplaceOutcome replace(const std::string&) override
    {
        // The callback runs inside the controller's own call to replace(), so an event it sends
        // re-enters handle() before the outer one has finished.
        if (during)
            during();
        // Answering "copied" makes a missed cancel visible: a controller that carried on after the
        // call would show the copy notice.
        return ReplaceOutcome::copied;
    }

    std::function<void()> during;
};

// Capture whose stops the test confirms one at a time.
class SteppedAudio final : public AudioPort {
public:
    void start() override { }
    // Only stores the callback, so a test can let other events happen between the request to stop
    // and its confirmation.
    void stop(std::function<void()> done) override { m_dones.push_back(std::move(done)); }

    // Indices follow the order of the stop() calls, and entries are kept after use, so index 1
    // still means the second stop once the first is confirmed. An index out of range throws
    // through at(), which fails the test.
    void confirm(std::size_t index)
    {
        if (m_dones.at(index))
            m_dones.at(index)();
    }

private:
    std::vector<std::function<void()>> m_dones;
};

// Holds the twins, the manual clock and the values behind the controller's callbacks. The twins
// are shared with the controller, so tests can inspect them after it has closed or been destroyed.
class CommandControllerTest : public testing::Test {
public:
    CommandControllerTest()
    {
        frontmost->setCurrent(mail);
        make();
    }

    // Replaces the controller but keeps the twins, so messages and requests recorded earlier stay
    // in them. A null port means the fixture's own twin. The ports are copied in here, so a test
    // that swaps a twin must call this again afterwards.
    void make(std::shared_ptr<SelectionPort> selectionPort = nullptr, bool withTransformer = true,
        std::shared_ptr<AudioPort> audioPort = nullptr)
    {
        controller = std::make_unique<CommandController>(CommandController::Collaborators {
            .audio = audioPort ? audioPort : audio,
            .server = server,
            .indicator = indicator,
            .rewriter = rewriter,
            .selection = selectionPort ? selectionPort : selection,
            .preview = preview,
            .inserter = inserter,
            .frontmost = frontmost,
            .replacer = replacer,
            .lastDictation =
                [this] {
                    // Counted so that a test can show how often the controller asks, even when it
                    // does not use the answer.
                    ++lastDictationCalls;
                    return lastDictation;
                },
            .lastDictationProtected = [this] { return lastProtected; },
            .onLastReplaced = [this](const std::string& text) { lastReplaced.push_back(text); },
            .isKeyHeld = [this] { return keyHeld; },
            .transformer = withTransformer ? transformer : nullptr,
            .now = [this] { return clock; },
            .newId = [this] { return "id-" + std::to_string(++ids); },
        });
    }

    // Takes one of the event alternatives and wraps it in a CommandEvent, so callers need not
    // spell out the outer type.
    void send(auto event) { controller->handle({std::move(event)}); }

    void press() { send(CommandEvent::KeyDown {}); }
    void release() { send(CommandEvent::KeyUp {}); }
    void tick() { send(CommandEvent::Tick {}); }
    // Only moves the clock; time limits are noticed when a later event, usually tick(), makes the
    // controller look at it.
    void advance(std::chrono::milliseconds by) { clock += by; }

    // The id of the instruction recording, as the last "start" carried it.
    std::string commandId() const
    {
        // Keeps overwriting the id while scanning, so with several commands on record the newest
        // "start" wins. The result is empty when none was sent since the last clearSent().
        std::string id;
        for (const Json& message : server->messages()) {
            if (message.value("type", "") == "start")
                id = message.value("id", "");
        }
        return id;
    }

    std::vector<std::string> sentTypes() const
    {
        std::vector<std::string> types;
        for (const Json& message : server->messages())
            types.push_back(message.value("type", ""));
        return types;
    }

    // Always uses the newest command's id, so a result that is ignored after this call was ignored
    // for its timing and not for its id.
    void hear(const std::string& text) { send(CommandEvent::Server {{ServerMessage::Result {commandId(), text}}}); }

    // Press, speak for a second, release, and let the capture confirm the stop.
    void speak()
    {
        // One second lies between the 0.3 s minimum and the 60 s limit of a hold. Without
        // confirmStops() the controller would remain in its stopping phase and "stop" would not be
        // sent.
        press();
        advance(1s);
        release();
        audio->confirmStops();
    }

    // A whole command up to the proposal in the window.
    void propose(const std::string& instruction, const std::string& proposal)
    {
        speak();
        hear(instruction);
        // Exactly one waiting request guarantees that completeOldest() answers this command and
        // not one left from before. A failed assertion leaves only this helper, not the calling
        // test.
        ASSERT_EQ(rewriter->waiting(), 1U);
        rewriter->completeOldest(Rewritten {proposal, true, {}});
    }

    std::shared_ptr<InMemoryAudio> audio = std::make_shared<InMemoryAudio>();
    std::shared_ptr<InMemoryServer> server = std::make_shared<InMemoryServer>();
    std::shared_ptr<InMemoryIndicator> indicator = std::make_shared<InMemoryIndicator>();
    std::shared_ptr<InMemoryRewriter> rewriter = std::make_shared<InMemoryRewriter>();
    std::shared_ptr<InMemorySelection> selection = std::make_shared<InMemorySelection>();
    std::shared_ptr<InMemoryViewChanges> preview = std::make_shared<InMemoryViewChanges>();
    std::shared_ptr<InMemoryInserter> inserter = std::make_shared<InMemoryInserter>();
    std::shared_ptr<InMemoryFrontmostApp> frontmost = std::make_shared<InMemoryFrontmostApp>();
    std::shared_ptr<InMemoryReplacer> replacer = std::make_shared<InMemoryReplacer>();
    std::shared_ptr<InMemoryTransformer> transformer = std::make_shared<InMemoryTransformer>();

    // No value means there is no last dictation, the state each test begins with.
    std::optional<std::string> lastDictation;
    std::vector<std::string> lastProtected;
    // Texts reported through onLastReplaced, which is expected only when the last dictation was
    // really replaced.
    std::vector<std::string> lastReplaced;
    int lastDictationCalls {0};
    TimePoint clock {fromUnixSeconds(1'700'000'000)};
    // What the controller gets when it asks whether the shortcut is down. It is independent of
    // press() and release(), which lets a test imitate a key-up event that was never delivered.
    bool keyHeld {true};
    int ids {0};
    // Declared last and therefore destroyed first, while the members its callbacks reach through
    // the fixture still exist.
    std::unique_ptr<CommandController> controller;
};

TEST_F(CommandControllerTest, RefusesToStartWithTheMatchingNotice)
{
    struct Case {
        const char* name;
        std::function<void(CommandControllerTest&)> setUp;
        IndicatorState shown;
    };
    // Each case changes one or two conditions on otherwise fresh twins. The ones with a usable
    // last dictation or selection show that the refusal comes from the named cause and not from
    // missing text.
    const Case cases[] = {
        {"socket not ready", [](auto& t) { t.server->setReady(false); }, notice(NoticeKind::notReady)},
        {"update required",
            [](auto& t) {
                t.server->setReady(false);
                // The server is also not ready here, so this checks that the update notice takes
                // precedence over the not-ready one.
                t.server->setUpdateRequired(true);
            },
            notice(NoticeKind::updateRequired)},
        {"password field",
            [](auto& t) {
                t.selection->setRead(SecureSelection {});
                // A password field must refuse outright; falling back to this text would start a
                // command from within a secure field.
                t.lastDictation = "a usable last dictation";
            },
            notice(NoticeKind::passwordField)},
        {"blank selection and blank last dictation",
            [](auto& t) {
                // Text made only of whitespace counts as no text, both in the selection and in the
                // last dictation.
                t.selection->setRead(SelectedText {{" \n\t", false}});
                t.lastDictation = "  \n";
            },
            notice(NoticeKind::selectTextFirst)},
        {"nothing at all", [](auto&) {}, notice(NoticeKind::selectTextFirst)},
        {"microphone fails",
            [](auto& t) {
                t.selection->setRead(SelectedText {{"Some text", false}});
                t.audio->failStarts("Device busy");
            },
            IndicatorState::notice(Notice::micProblem("Device busy"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_shared<InMemoryServer>();
        indicator = std::make_shared<InMemoryIndicator>();
        selection = std::make_shared<InMemorySelection>();
        audio = std::make_shared<InMemoryAudio>();
        lastDictation.reset();
        // Must follow the new twins, or the controller would still hold the previous case's, and
        // precede setUp, which then adjusts the very twins the controller uses.
        make();
        c.setUp(*this);

        press();
        EXPECT_FALSE(controller->isActive());
        // Compares the full history, not just the current state, so a brief recording indicator
        // before the refusal would fail the test.
        EXPECT_EQ(indicator->states(), std::vector<IndicatorState> {c.shown});
        // For the microphone case this also means that no "start" goes out unless the capture has
        // begun.
        EXPECT_TRUE(server->frames().empty());
        EXPECT_FALSE(audio->isCapturing());
    }
}

TEST_F(CommandControllerTest, BlankSelectionFallsBackToTheLastDictationUntrimmed)
{
    // Whitespace on both sides of the fallback tells trimming apart: the source text must keep it,
    // while the spoken instruction must lose it.
    selection->setRead(SelectedText {{"  \n ", false}});
    lastDictation = "  see you at five\n";
    lastProtected = {"Acme"};

    speak();
    hear("  make it formal \n");

    ASSERT_EQ(rewriter->requests().size(), 1U);
    const RewriteRequest& request = rewriter->requests()[0];
    EXPECT_EQ(request.text, "  see you at five\n");
    EXPECT_EQ(request.instruction, "make it formal");
    // The protected words travel with the last dictation, since that is the text being rewritten.
    EXPECT_EQ(request.protectedWords, lastProtected);
    EXPECT_EQ(request.choice, (StyleChoice {StyleId::asSpoken, false}));
    EXPECT_EQ(request.context, mail);

    rewriter->completeOldest(Rewritten {"I will see you at five o'clock.", false, {"Acme"}});
    const ViewChanges expected(
        "  see you at five\n", "I will see you at five o'clock.", command("make it formal"), {"Acme"});
    EXPECT_EQ(preview->current(), (ViewChangesState {ViewChangesState::Ready {expected}}));
    // The expected value was built by the same constructor as the actual one, so the equality
    // above cannot show that the spans are right. This compares them with the word diff directly.
    EXPECT_EQ(expected.spans, ChangeDiff::words(expected.original, expected.rewritten));

    send(CommandEvent::Replace {});
    // Text that came from the last dictation goes back through the replacer, not through the
    // selection port, and its owner is told of the new text.
    EXPECT_EQ(replacer->replacements(), std::vector<std::string> {"I will see you at five o'clock."});
    EXPECT_TRUE(selection->replacements().empty());
    EXPECT_EQ(lastReplaced, std::vector<std::string> {"I will see you at five o'clock."});
    EXPECT_EQ(indicator->current(), IndicatorState::hidden());
    EXPECT_EQ(preview->current(), hidden());
    EXPECT_FALSE(controller->isActive());
}

TEST_F(CommandControllerTest, SelectionWinsThoughTheLastDictationIsStillAsked)
{
    selection->setRead(SelectedText {{" Dear team, ", false}});
    lastDictation = "an older dictation";
    lastProtected = {"never sent"};

    propose("shorter", "Hi team,");
    // The last dictation is asked for once although a selection exists; the answer is then left
    // unused.
    EXPECT_EQ(lastDictationCalls, 1);
    EXPECT_EQ(rewriter->requests()[0].text, " Dear team, ");
    // The protected words belong to the last dictation, so they must not be attached to text taken
    // from a selection.
    EXPECT_TRUE(rewriter->requests()[0].protectedWords.empty());

    send(CommandEvent::Replace {});
    // The proposal returns to where its text came from, and the last dictation is not reported as
    // replaced.
    EXPECT_EQ(selection->replacements(), std::vector<std::string> {"Hi team,"});
    EXPECT_TRUE(replacer->replacements().empty());
    EXPECT_TRUE(lastReplaced.empty());
}

TEST_F(CommandControllerTest, RecordsTheInstructionAndSendsItsMessages)
{
    selection->setRead(SelectedText {{"text", false}});
    press();
    EXPECT_TRUE(controller->isActive());
    EXPECT_EQ(indicator->current(), IndicatorState::command());
    ASSERT_EQ(server->messages().size(), 1U);
    const Json start = server->messages()[0];
    EXPECT_EQ(start["type"], "start");
    // The first id the fixture's counter hands out; the later "stop" must repeat it so that both
    // refer to the same recording.
    EXPECT_EQ(start["id"], "id-1");
    EXPECT_EQ(start["purpose"], "instruction");
    EXPECT_EQ(
        start["settings"], (Json {{"dialect", "gulf"}, {"timeZone", currentTimeZoneId()}, {"answerBudget", "scaled"}}));
    EXPECT_EQ(start["context"],
        (Json {{"bundleId", "org.example.Mail"}, {"windowTitle", "Re: plans"}, {"site", "mail.example.org"}}));

    send(CommandEvent::AudioChunk {Bytes(3200, 1)});
    advance(1s);
    release();
    // Chunks still arriving before the capture confirms its stop go out too.
    send(CommandEvent::AudioChunk {Bytes(3200, 2)});
    // Releasing the key alone sends nothing. "stop" has to wait for the capture, otherwise the
    // chunk just sent would reach the server after the end of its recording.
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});
    audio->confirmStops();
    send(CommandEvent::AudioChunk {Bytes(3200, 3)});

    // The third chunk came after the confirmed stop and is dropped, so only the first two are
    // here.
    EXPECT_EQ(server->audio(), (std::vector<Bytes> {Bytes(3200, 1), Bytes(3200, 2)}));
    EXPECT_EQ(server->messages()[1], (Json {{"type", "stop"}, {"id", "id-1"}}));
    EXPECT_EQ(indicator->current(), IndicatorState::preview());
    // The window opens before the transcript is known, so its command origin is still empty.
    EXPECT_EQ(preview->current(), working(command("")));
}

TEST_F(CommandControllerTest, HoldBoundsCancelOrFinish)
{
    selection->setRead(SelectedText {{"text", false}});
    struct Case {
        const char* name;
        std::chrono::milliseconds held;
        bool viaTick;
        bool keyStillHeld;
        std::vector<std::string> sent;
    };
    // The lower bound is inclusive for finishing: 299 ms cancels and 300 ms stops. The upper bound
    // is inclusive for cancelling: a tick at 59.5 s does nothing and one at exactly 60 s cancels.
    // In the last case the tick finds the key up and treats this as the missing release.
    const Case cases[] = {
        {"released just below 0.3 s", 299ms, false, false, {"start", "cancel"}},
        {"released after exactly 0.3 s", 300ms, false, false, {"start", "stop"}},
        {"held 59.5 s", 59'500ms, true, true, {"start"}},
        {"held exactly 60 s", 60s, true, true, {"start", "cancel"}},
        {"release missed, seen on the tick", 2s, true, false, {"start", "stop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server twin is shared by all cases, so without clearing, the messages of earlier
        // cases would be part of the comparison.
        server->clearSent();
        keyHeld = true;
        make();
        press();
        advance(c.held);
        // Changed only after the clock has moved, because the tick reads both the time held and
        // the key state.
        keyHeld = c.keyStillHeld;
        if (c.viaTick)
            tick();
        else
            release();
        // Also called for cancelled holds, where confirming must not add a "stop" after the
        // "cancel".
        audio->confirmStops();
        EXPECT_EQ(sentTypes(), c.sent);
        if (c.sent.back() == "cancel") {
            EXPECT_FALSE(controller->isActive());
            EXPECT_FALSE(audio->isCapturing());
            EXPECT_EQ(indicator->current(), IndicatorState::hidden());
        }
        // Ends whatever the case left open, such as the hold of 59.5 s that is still recording,
        // before the next one starts on the same twins.
        controller->signedOut();
    }
}

TEST_F(CommandControllerTest, ResultsCountOnlyAfterStop)
{
    selection->setRead(SelectedText {{"text", false}});
    press();
    hear("make it shorter"); // right id, but the shortcut is still held
    // A ready message for the right id must not move the session on either; only the release and
    // the confirmed stop do.
    send(CommandEvent::Server {{ServerMessage::Ready {commandId()}}});
    advance(1s);
    release();
    hear("make it shorter"); // still stopping
    EXPECT_TRUE(rewriter->requests().empty());

    audio->confirmStops();
    // Now the phase is right but the id is not, so the id check is tested separately from the
    // timing check above.
    send(CommandEvent::Server {{ServerMessage::Result {"another-id", "translate it"}}});
    EXPECT_TRUE(rewriter->requests().empty());
    hear("make it shorter");
    ASSERT_EQ(rewriter->requests().size(), 1U);
    EXPECT_EQ(rewriter->requests()[0].instruction, "make it shorter");
    EXPECT_EQ(preview->current(), working(command("make it shorter")));
}

TEST_F(CommandControllerTest, EarlyServiceErrorsEndTheRecording)
{
    selection->setRead(SelectedText {{"text", false}});
    press();
    // An error for another id must leave the running capture alone.
    send(CommandEvent::Server {{ServerMessage::Error {"someone-else", "stt_failed", "x"}}});
    EXPECT_TRUE(audio->isCapturing());

    send(CommandEvent::Server {{ServerMessage::Error {commandId(), "stt_failed", "Speech failed"}}});
    EXPECT_FALSE(audio->isCapturing());
    EXPECT_EQ(indicator->current(), IndicatorState::preview());
    EXPECT_EQ(preview->current(), failed(""));
    // A failure keeps the session active because the window stays open for the user; only closing
    // it or signing out ends it.
    EXPECT_TRUE(controller->isActive());
    // Nothing was heard, so there is nothing to retry.
    send(CommandEvent::Retry {});
    EXPECT_TRUE(rewriter->requests().empty());
    // The service has already given up on this recording, so neither "stop" nor "cancel" follows
    // the error.
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});
}

TEST_F(CommandControllerTest, UpdateRequiredWhileStoppingClosesAndTheLateStopDoesNothing)
{
    selection->setRead(SelectedText {{"text", false}});
    press();
    advance(1s);
    release();
    // Carries no id, so it applies to the session whatever phase it is in, and closes it instead
    // of showing a failure in the window.
    send(CommandEvent::Server {{ServerMessage::UpdateRequired {}}});
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(indicator->current(), notice(NoticeKind::updateRequired));

    // The capture still confirms the stop it was asked for earlier. The session is over by then,
    // so no "stop" may go out and the window must stay hidden.
    audio->confirmStops();
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});
    EXPECT_EQ(preview->current(), hidden());
}

TEST_F(CommandControllerTest, AStopConfirmedAfterANewCommandBeganIsIgnored)
{
    auto stepped = std::make_shared<SteppedAudio>();
    make(nullptr, true, stepped);
    selection->setRead(SelectedText {{"text", false}});
    press();
    advance(1s);
    release(); // the first capture's stop waits
    // Cancelling while the stop is pending must not ask the capture to stop again, or index 1
    // below would no longer be the second command's stop.
    send(CommandEvent::Cancel {});
    press();
    advance(1s);
    release(); // the second one's too

    // Confirms the cancelled command's stop while the second command is itself waiting for one.
    // Taking it for the second's would end that recording before its capture has stopped.
    stepped->confirm(0);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel", "start"}));
    stepped->confirm(1);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel", "start", "stop"}));
    EXPECT_EQ(server->messages()[3]["id"], "id-2");
}

TEST_F(CommandControllerTest, StoppingWaitsForTheCaptureWithoutATimeOut)
{
    selection->setRead(SelectedText {{"text", false}});
    press();
    advance(1s);
    release();
    // The tick below therefore sees the key up, as it does for a missed release, but the release
    // has already been handled and must not be handled twice.
    keyHeld = false;
    // Neither the hold limit nor any stop fallback applies once the key is up.
    advance(90s);
    tick();
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});
    EXPECT_EQ(indicator->current(), IndicatorState::command());
    // The window has not been shown at all yet; it appears only once the stop is confirmed.
    EXPECT_TRUE(preview->states().empty());

    audio->confirmStops();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(preview->current(), working(command("")));
}

TEST_F(CommandControllerTest, TranscriptWaitTimesOutOnlyAfterTwelveSeconds)
{
    selection->setRead(SelectedText {{"text", false}});
    speak();
    // The wait counts from the stop and not from the key press, which lies 13 s back at this
    // point. Exactly 12 s is still within the limit; the extra millisecond below exceeds it.
    advance(12s);
    tick();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));

    advance(1ms);
    tick();
    // Giving up also tells the server to drop the recording, and the result that arrives
    // afterwards is ignored although its id is right.
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop", "cancel"}));
    EXPECT_EQ(preview->current(), failed(""));
    EXPECT_TRUE(controller->isActive());

    hear("too late");
    EXPECT_TRUE(rewriter->requests().empty());
}

TEST_F(CommandControllerTest, FailedTranscriptsShowTheFailure)
{
    selection->setRead(SelectedText {{"text", false}});
    struct Case {
        const char* name;
        // A function of the id, because the id exists only after speak() has started the
        // recording.
        std::function<ServerMessage(const std::string& id)> message;
    };
    const Case cases[] = {
        {"only whitespace",
            [](const std::string& id) {
                return ServerMessage {ServerMessage::Result {id, " \n\t "}};
            }},
        {"service error",
            [](const std::string& id) {
                return ServerMessage {ServerMessage::Error {id, "no_speech", ""}};
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        speak();
        send(CommandEvent::Server {c.message(commandId())});
        EXPECT_EQ(preview->current(), failed(""));
        send(CommandEvent::Retry {}); // no instruction and no transform: nothing to repeat
        EXPECT_TRUE(rewriter->requests().empty());
        EXPECT_EQ(preview->current(), failed(""));
        controller->signedOut();
    }
}

TEST_F(CommandControllerTest, RewriteFailureCanBeRetried)
{
    selection->setRead(SelectedText {{"Our meeting is at noon", false}});
    speak();
    hear("move it to three");
    rewriter->completeOldest(RewriteFailed {});
    EXPECT_EQ(preview->current(), failed("move it to three"));

    send(CommandEvent::Retry {});
    ASSERT_EQ(rewriter->requests().size(), 2U);
    // Each attempt needs an id of its own, so that a late answer to an earlier attempt cannot be
    // taken for the current one.
    EXPECT_NE(rewriter->requests()[1].id, rewriter->requests()[0].id);
    EXPECT_EQ(rewriter->requests()[1].instruction, "move it to three");
    rewriter->completeOldest(Rewritten {"Our meeting is at three", true, {}});
    ASSERT_TRUE(std::holds_alternative<ViewChangesState::Ready>(preview->current().value));

    // A second retry from the proposal asks again as well.
    send(CommandEvent::Retry {});
    EXPECT_EQ(rewriter->requests().size(), 3U);
    EXPECT_EQ(preview->current(), working(command("move it to three")));
}

TEST_F(CommandControllerTest, ABlankRewriteIsAFailureNotAProposal)
{
    selection->setRead(SelectedText {{"Our meeting is at noon", false}});
    // Both an empty rewrite and one of pure whitespace count as blank. Offering either as a
    // proposal would let Replace wipe out the user's text.
    for (const char* blank : {"", " \n "}) {
        SCOPED_TRACE(testing::PrintToString(blank));
        make();
        propose("delete the time", blank);
        EXPECT_EQ(preview->current(), failed("delete the time"));
        // Neither action may do anything without a proposal, and neither closes the window, so the
        // user can still retry.
        send(CommandEvent::Replace {});
        send(CommandEvent::Copy {});
        EXPECT_TRUE(selection->replacements().empty());
        EXPECT_TRUE(inserter->copies().empty());
        EXPECT_TRUE(controller->isActive());
        controller->signedOut();
    }
}

TEST_F(CommandControllerTest, RewriteAskingForAnUpdateCloses)
{
    selection->setRead(SelectedText {{"text", false}});
    speak();
    hear("shorter");
    rewriter->completeOldest(RewriteUpdateRequired {});
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(indicator->current(), notice(NoticeKind::updateRequired));
    EXPECT_EQ(preview->current(), hidden());
}

TEST_F(CommandControllerTest, StaleRewriteOutcomesChangeNothing)
{
    selection->setRead(SelectedText {{"first text", false}});
    speak();
    hear("first instruction");
    // Kept so that the outcome can be delivered under the first command's id after the second
    // command has begun.
    const std::string staleId = rewriter->requests()[0].id;
    send(CommandEvent::Cancel {});
    EXPECT_EQ(sentTypes().back(), "stop"); // no "cancel" once the transcript is in

    selection->setRead(SelectedText {{"second text", false}});
    speak();
    hear("second instruction");
    // Counting the states catches a redraw with an equal state, which comparing the current state
    // alone would miss.
    const std::size_t shown = preview->states().size();
    rewriter->complete(staleId, Rewritten {"from the first command", true, {}});
    EXPECT_EQ(preview->states().size(), shown);
    EXPECT_EQ(preview->current(), working(command("second instruction")));

    // The stale request was already answered by id above, so the oldest one left belongs to the
    // second command.
    rewriter->completeOldest(Rewritten {"from the second command", true, {}});
    send(CommandEvent::Copy {});
    // Copies the proposal to prove that its text comes from the second command and not from the
    // stale outcome.
    EXPECT_EQ(inserter->clipboard(), "from the second command");
}

TEST_F(CommandControllerTest, FailedReplacementEndsInACopy)
{
    selection->setRead(SelectedText {{"Our meeting is at noon", false}});
    // The port reports that it could not write into the field and left the text on the clipboard,
    // so the user gets the copy notice instead of a silent close.
    selection->answer(ReplaceOutcome::copied);
    propose("make it three", "Our meeting is at three");
    send(CommandEvent::Replace {});
    EXPECT_EQ(selection->replacements(), std::vector<std::string> {"Our meeting is at three"});
    EXPECT_EQ(indicator->current(), notice(NoticeKind::newVersionCopied));
    EXPECT_FALSE(controller->isActive());

    // From the last dictation, a copy does not count as replacing it.
    selection->setRead(NoSelection {});
    lastDictation = "Our meeting is at noon";
    replacer->answer(ReplaceOutcome::copied);
    propose("make it three", "Our meeting is at three");
    send(CommandEvent::Replace {});
    EXPECT_TRUE(lastReplaced.empty());
    EXPECT_EQ(indicator->current(), notice(NoticeKind::newVersionCopied));
}

TEST_F(CommandControllerTest, CopyPutsTheProposalOnTheClipboardOnly)
{
    selection->setRead(SelectedText {{"Our meeting is at noon", false}});
    propose("make it three", "Our meeting is at three");
    send(CommandEvent::Copy {});
    EXPECT_EQ(inserter->copies(), std::vector<std::string> {"Our meeting is at three"});
    // Copying must not type into the app, so neither the inserter's insertions nor the selection
    // may have been used.
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_TRUE(selection->replacements().empty());
    EXPECT_EQ(indicator->current(), notice(NoticeKind::newVersionCopied));
    EXPECT_EQ(preview->current(), hidden());
    EXPECT_FALSE(controller->isActive());
}

TEST_F(CommandControllerTest, ReplaceStopsWhenCancelledDuringTheCall)
{
    auto reentrant = std::make_shared<ReentrantSelection>();
    make(reentrant);
    // Replace calls the port, the port sends Cancel, and only then does the port return "copied".
    // The controller has to notice that the session ended during its own call.
    reentrant->during = [this] { send(CommandEvent::Cancel {}); };
    propose("make it three", "Our meeting is at three");
    send(CommandEvent::Replace {});
    // The cancel's hidden indicator stands; no copy notice follows it.
    EXPECT_EQ(indicator->current(), IndicatorState::hidden());
    EXPECT_FALSE(controller->isActive());
}

TEST_F(CommandControllerTest, TransformsRunFromTheWindow)
{
    selection->setRead(NoSelection {});
    lastDictation = "meet at noon";
    lastProtected = {"noon"};
    speak();
    hear("translate");
    send(CommandEvent::Transform {"list"}); // ignored while rewriting
    EXPECT_TRUE(transformer->requests().empty());
    // The failure ends the rewriting phase. The transform is then accepted from the failed window,
    // so no proposal is needed for it.
    rewriter->completeOldest(RewriteFailed {});

    send(CommandEvent::Transform {"english"});
    ASSERT_EQ(transformer->requests().size(), 1U);
    const TransformRequest& request = transformer->requests()[0];
    // A transform works on the original text, not on the instruction or an earlier result.
    EXPECT_EQ(request.text, "meet at noon");
    EXPECT_EQ(request.transform, "english");
    EXPECT_EQ(request.context, mail);
    EXPECT_EQ(request.protectedWords, lastProtected);
    EXPECT_EQ(preview->current(), working(transform("english")));

    transformer->complete(request.id, Transformed {"Meet at noon."});
    EXPECT_EQ(preview->current(),
        (ViewChangesState {
            ViewChangesState::Ready {ViewChanges("meet at noon", "Meet at noon.", transform("english"), {})}}));

    // Retry repeats the last transform, not the instruction.
    send(CommandEvent::Retry {});
    EXPECT_EQ(transformer->requests().size(), 2U);
    EXPECT_EQ(transformer->requests()[1].transform, "english");
    // Still the single request from the spoken instruction, which shows that Retry did not go to
    // the rewriter.
    EXPECT_EQ(rewriter->requests().size(), 1U);
}

TEST_F(CommandControllerTest, TransformFailuresShowTheirNotice)
{
    selection->setRead(SelectedText {{"text", false}});
    struct Case {
        TransformOutcome outcome;
        NoticeKind notice;
    };
    // These outcomes leave the window open with a notice; the one that closes it is checked after
    // the loop.
    const Case cases[] = {
        {TransformTooLong {}, NoticeKind::transformTooLong},
        {TransformFailed {}, NoticeKind::transformServersBusy},
        {TransformTimedOut {}, NoticeKind::transformTimedOut},
        // Replace would otherwise write nothing over the user's text.
        {Transformed {" \n"}, NoticeKind::transformServersBusy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toRaw(c.notice));
        make();
        propose("polish", "Text.");
        send(CommandEvent::Transform {"list"});
        // The transformer twin keeps the requests of earlier cases, so the current one is the last
        // and not the first.
        transformer->complete(transformer->requests().back().id, c.outcome);
        EXPECT_EQ(indicator->current(), notice(c.notice));
        // The failed state names the spoken instruction and not the transform, while the indicator
        // tells why the transform failed.
        EXPECT_EQ(preview->current(), failed("polish"));
        EXPECT_TRUE(controller->isActive());
        controller->signedOut();
    }

    make();
    propose("polish", "Text.");
    send(CommandEvent::Transform {"list"});
    transformer->complete(transformer->requests().back().id, TransformUpdateRequired {});
    EXPECT_EQ(indicator->current(), notice(NoticeKind::updateRequired));
    // Unlike the failures above, a required update ends the session, because asking again could
    // not succeed.
    EXPECT_FALSE(controller->isActive());
}

TEST_F(CommandControllerTest, OnlyATransformTimesOutAfterSeventyFiveSeconds)
{
    selection->setRead(SelectedText {{"text", false}});
    speak();
    hear("shorter");
    // Well past both the 12 s transcript wait and the 75 s transform limit, so neither may be
    // applied to a rewrite.
    advance(120s);
    tick(); // a rewrite has its adapter's own deadline
    EXPECT_EQ(preview->current(), working(command("shorter")));
    rewriter->completeOldest(Rewritten {"txt", true, {}});

    send(CommandEvent::Transform {"list"});
    // One millisecond short of the limit. The next step reaches exactly 75 s, which already times
    // out, unlike the transcript wait, where the exact limit still passes.
    advance(74'999ms);
    tick();
    EXPECT_EQ(preview->current(), working(transform("list")));
    advance(1ms);
    tick();
    EXPECT_EQ(indicator->current(), notice(NoticeKind::transformTimedOut));
    EXPECT_EQ(preview->current(), failed("shorter"));

    // The late answer of the abandoned transform is dropped, also while its retry runs.
    send(CommandEvent::Retry {});
    // Answers the first attempt while the second is running; the window must go on showing the
    // second as working.
    transformer->complete(transformer->requests()[0].id, Transformed {"- text"});
    EXPECT_EQ(preview->current(), working(transform("list")));
    transformer->complete(transformer->requests()[1].id, Transformed {"- txt"});
    EXPECT_EQ(preview->current(),
        (ViewChangesState {ViewChangesState::Ready {ViewChanges("text", "- txt", transform("list"), {})}}));
}

TEST_F(CommandControllerTest, WithoutATransformServiceTransformsAreIgnored)
{
    // Leaves the transformer collaborator null while the other ports stay as usual.
    make(nullptr, false);
    selection->setRead(SelectedText {{"text", false}});
    propose("shorter", "txt");
    const std::size_t shown = preview->states().size();
    send(CommandEvent::Transform {"list"});
    // No new state at all, not even a failure, so the proposal remains and can still be copied
    // below.
    EXPECT_EQ(preview->states().size(), shown);
    send(CommandEvent::Copy {});
    EXPECT_EQ(inserter->clipboard(), "txt");
}

TEST_F(CommandControllerTest, SignOutCancelsWithAMessageOnlyBeforeTheTranscript)
{
    selection->setRead(SelectedText {{"text", false}});
    speak();
    controller->signedOut();
    // The server still owes a transcript here, so it is told to drop the recording. After the
    // transcript there is nothing left to cancel, as the second half shows.
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop", "cancel"}));
    EXPECT_FALSE(controller->isActive());

    server->clearSent();
    propose("shorter", "txt");
    // Clears the messages of the second command itself, so that anything found afterwards could
    // only come from signing out.
    server->clearSent();
    controller->signedOut();
    EXPECT_TRUE(server->frames().empty());
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(preview->current(), hidden());
    EXPECT_EQ(indicator->current(), IndicatorState::hidden());
}

TEST_F(CommandControllerTest, CallbacksAfterTheControllerIsGoneDoNothing)
{
    selection->setRead(SelectedText {{"text", false}});
    speak();
    hear("shorter"); // a rewrite now waits
    // The rewrite and the stop are left pending by two different controllers, so both kinds of
    // callback outlive their owner.
    make(); // the first controller is gone
    press();
    advance(1s);
    release(); // a stop now waits
    controller.reset();
    // Taken after the reset, so that only what the late callbacks cause is measured.
    const std::size_t shown = preview->states().size();
    const std::size_t sent = server->frames().size();

    audio->confirmStops();
    // The true result shows that the twin still held a request to complete, so the late callback
    // really was exercised.
    EXPECT_TRUE(rewriter->completeOldest(Rewritten {"txt", true, {}}));
    EXPECT_EQ(preview->states().size(), shown);
    EXPECT_EQ(server->frames().size(), sent);
}

} // namespace
} // namespace zorvi

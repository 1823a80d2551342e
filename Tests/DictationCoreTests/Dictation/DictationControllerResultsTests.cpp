#include "DictationScenario.h"

namespace zorvi {
namespace {

using Results = DictationScenario;

std::string words(int count)
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += index == 0 ? "word" : " word";
    return text;
}

TEST_F(Results, AResultIsTypedRememberedStoredAndRecorded)
{
    dictate(0, 1.0);
    at(1.75);
    reply("Hello there");

    EXPECT_EQ(controller().state(), State::idle);
    ASSERT_EQ(inserter->insertions().size(), 1U);
    EXPECT_EQ(inserter->insertions().front().text, "Hello there");
    EXPECT_EQ(sounds->played().back(), UISound::paste);
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
    EXPECT_EQ(replacer->remembered(), "Hello there");
    EXPECT_EQ(watcher->watches(), (std::vector<InMemoryCorrectionWatch::Watch> {{"Hello there", notes}}));

    ASSERT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(history->entries().front().recording.size(), 9U);
    EXPECT_EQ(history->entries().front().durationMs, 1000);
    ASSERT_TRUE(controller().last());
    EXPECT_EQ(controller().last()->entryId, history->entries().front().id);

    ASSERT_EQ(metrics->records().size(), 1U);
    const AppMetric& record = metrics->records().front();
    EXPECT_EQ(record.outcome, "inserted");
    EXPECT_EQ(record.totalMs, 750);
    EXPECT_EQ(record.words, 2);
    EXPECT_EQ(record.audioMs, 900);
    EXPECT_EQ(record.appId, "org.example.Notes");
}

TEST_F(Results, EveryDeliveredTextIsReportedAsUsageOnceAndABlankOneIsNot)
{
    dictate(0, 1.0);
    at(1.75);
    reply("Hello there");
    EXPECT_EQ(usage->texts, std::vector<std::string> {"Hello there"});

    dictate(3, 4.0);
    at(4.75);
    reply("   ");
    EXPECT_EQ(usage->texts, std::vector<std::string> {"Hello there"}) << "nothing was delivered";
}

TEST_F(Results, AMessageForAnotherDictationIsIgnored)
{
    dictate(0, 1.0);
    ServerMessage::Result stale;
    stale.id = "id-0";
    stale.text = "old";
    handle(ControllerEvent::Server {ServerMessage {stale}});
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_TRUE(inserter->insertions().empty());
}

TEST_F(Results, SwitchingApplicationsCopiesTheTextInstead)
{
    dictate(0, 1.0);
    frontmost->setCurrent(mail);
    reply("For the notes");
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_EQ(inserter->clipboard(), "For the notes");
    EXPECT_EQ(shown(), notice(NoticeKind::copiedAppChanged));
    EXPECT_FALSE(controller().last());
    EXPECT_EQ(outcomes(), std::vector<std::string> {"copied"});
}

TEST_F(Results, APasswordFieldGetsNothingAndAFailedTypingACopy)
{
    dictate(0, 1.0);
    inserter->answer(InsertOutcome::secureField);
    reply("secret");
    EXPECT_EQ(shown(), notice(NoticeKind::passwordField));
    EXPECT_FALSE(inserter->clipboard());
    EXPECT_EQ(metrics->records().back().errorCode, "secure_field");
    EXPECT_EQ(metrics->records().back().words, std::nullopt);

    dictate(5, 6);
    inserter->answer(InsertOutcome::failed);
    reply("copied text");
    EXPECT_EQ(shown(), notice(NoticeKind::copiedPressCmdV));
    EXPECT_EQ(inserter->clipboard(), "copied text");
    EXPECT_EQ(outcomes(), (std::vector<std::string> {"error", "copied"}));
}

// A paste into a target that cannot be read returns before the target had to
// fetch it. When it turns out never fetched, the inserter has left its text on
// the clipboard unless the user copied something since: the copy notice shows
// only where the text is there, and the dictation is no longer one that a
// correction or a replacement may look for in the field.
TEST_F(Results, APasteNeverFetchedWhileIdleIsNoticedOnlyWhereItsTextIsOnTheClipboard)
{
    for (const bool onClipboard : {true, false}) {
        SCOPED_TRACE(onClipboard ? "on the clipboard" : "the user copied since");
        const double start = onClipboard ? 0 : 10;
        dictate(start, start + 1.0);
        reply("lost words");
        ASSERT_TRUE(controller().last());
        indicator->clear();
        handle(ControllerEvent::PasteNotFetched {"lost words", onClipboard});
        EXPECT_EQ(inserter->copies(), std::vector<std::string> {}) << "the core copies nothing over the clipboard";
        EXPECT_EQ(showed(notice(NoticeKind::copiedPressCmdV)), onClipboard);
        if (!onClipboard) {
            EXPECT_EQ(indicator->states(), std::vector<IndicatorState> {}) << "nothing covers the chips";
        }
        EXPECT_FALSE(controller().last());
        EXPECT_FALSE(controller().awaitsTick());
    }
}

// Told while the next dictation runs, the notice waits for it to end, and
// then shows only where the first text is on the clipboard: a paste puts back
// what it replaced, which is that text; that dictation's own copy took the
// clipboard, or the user's did, or its own notice would be covered.
TEST_F(Results, ACopyNoticeToldDuringTheNextDictationShowsAfterItOnlyIfStillTrue)
{
    enum class Told { whileListening, whileItsCopyWaits };
    enum class UserCopies { no, yes };
    struct Case {
        const char* name;
        InsertOutcome next;
        std::string text;
        std::optional<IndicatorState> endsWith;
        Told told {Told::whileListening};
        UserCopies userCopies {UserCopies::no};
    };
    const auto chips = IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready());
    const std::vector<Case> cases {
        {"pasted, which put the first text back", InsertOutcome::inserted, "second words",
            notice(NoticeKind::copiedPressCmdV)},
        {"pasted, and the user copied since", InsertOutcome::inserted, "second words", chips, Told::whileListening,
            UserCopies::yes},
        {"copied itself", InsertOutcome::failed, "second words", notice(NoticeKind::copiedPressCmdV)},
        {"a menu had the keys", InsertOutcome::menuOpen, "second words", notice(NoticeKind::menuOpen)},
        {"nothing to type", InsertOutcome::inserted, "   ", notice(NoticeKind::copiedPressCmdV)},
        {"the window changed, the miss told as its copy waited", InsertOutcome::windowChanged, "second words",
            notice(NoticeKind::copiedAppChanged), Told::whileItsCopyWaits},
    };
    const auto missed = [this] {
        inserter->leaveOnClipboard("first words");
        handle(ControllerEvent::PasteNotFetched {"first words", true});
    };
    double start = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        inserter->answer(InsertOutcome::inserted);
        dictate(start, start + 1.0);
        reply("first words");
        indicator->clear();
        press(start + 2.0);
        EXPECT_EQ(controller().state(), State::listening);
        if (each.told == Told::whileListening) {
            missed();
            EXPECT_EQ(controller().state(), State::listening);
            EXPECT_FALSE(showed(notice(NoticeKind::copiedPressCmdV)));
        } else {
            inserter->whileCopying(missed);
        }
        for (double time = start + 2.1; time < start + 3.0; time += 0.1)
            chunk(time);
        release(start + 3.0);
        tick(start + 3.2);
        if (each.userCopies == UserCopies::yes)
            inserter->userCopied("the user's own copy");
        inserter->answer(each.next);
        reply(each.text);
        tick(start + 3.5);
        EXPECT_EQ(shown(), each.endsWith);
        EXPECT_FALSE(controller().awaitsTick());
        start += 10;
    }
}

// The window with the keyboard changed while the paste waited: the text is
// copied with the notice that tells of the switch, as for a switch seen
// before the paste.
TEST_F(Results, AWindowThatChangedWhileThePasteWaitedGetsTheCopyWithTheSwitchNotice)
{
    dictate(0, 1.0);
    inserter->answer(InsertOutcome::windowChanged);
    reply("meant for the window before");
    EXPECT_EQ(inserter->copies(), std::vector<std::string> {"meant for the window before"});
    EXPECT_EQ(shown(), notice(NoticeKind::copiedAppChanged));
    EXPECT_FALSE(controller().last());
    EXPECT_EQ(outcomes(), std::vector<std::string> {"copied"});
}

// The copy notice names the keys that paste in the application typed into,
// whether the miss shows at once or as a paste never fetched; where no key
// pastes there, it says so instead of naming one.
TEST_F(Results, TheCopyNoticeNamesTheKeysThatPasteInTheApplicationTypedInto)
{
    struct Case {
        std::optional<PasteChord> keys;
        std::string named;
    };
    const Case cases[] = {
        {PasteChord::controlShiftV, "Ctrl+Shift+V"},
        {PasteChord::shiftInsert, "Shift+Insert"},
        {PasteChord::shiftInsertPrimary, "Shift+Insert"},
        {std::nullopt, ""},
    };
    double time = 0;
    for (const Case& c : cases) {
        const std::string named = c.named.empty() ? "no key" : c.named;
        inserter->pastesWith(c.keys);
        inserter->answer(InsertOutcome::failed);
        dictate(time, time + 1);
        reply("missed at once");
        EXPECT_EQ(shown(), IndicatorState::notice(Notice::copiedPressKeys(c.named))) << named;
        EXPECT_EQ(inserter->clipboard(), "missed at once") << named;

        inserter->answer(InsertOutcome::inserted);
        dictate(time + 3, time + 4);
        reply("never fetched");
        // The inserter left the text on the clipboard: the notice says with which keys to paste it.
        handle(ControllerEvent::PasteNotFetched {"never fetched", true});
        EXPECT_EQ(shown(), IndicatorState::notice(Notice::copiedPressKeys(c.named))) << named;
        time += 10;
    }
}

// Where the desktop named no program typed into (one off the accessibility
// bus, or one too busy to answer), its keys are unknown: the notice after a
// miss names none, never those of the program typed into before it.
TEST_F(Results, AMissInAProgramNobodyNamedNamesNoKeys)
{
    inserter->pastesWith(PasteChord::controlShiftV);
    inserter->answer(InsertOutcome::failed);
    dictate(0, 1.0);
    reply("into the terminal");
    ASSERT_EQ(shown(), IndicatorState::notice(Notice::copiedPressKeys("Ctrl+Shift+V")));

    inserter->namesTarget(false);
    dictate(10, 11.0);
    reply("missed at once");
    EXPECT_EQ(shown(), notice(NoticeKind::copiedPasteLast));
    EXPECT_EQ(inserter->clipboard(), "missed at once");

    inserter->answer(InsertOutcome::inserted);
    dictate(20, 21.0);
    reply("never fetched");
    inserter->leaveOnClipboard("never fetched");
    handle(ControllerEvent::PasteNotFetched {"never fetched", true});
    EXPECT_EQ(shown(), notice(NoticeKind::copiedPasteLast));
}

// In a terminal whose keys paste the primary selection, a paste never fetched
// leaves the text there too, unless the user selected something since: then
// the keys would paste their selection, and the notice names none, only where
// the text is and how to type it. Held over a dictation, it stays so.
TEST_F(Results, AMissWhoseKeysWouldPasteTheUsersSelectionNamesNoKeys)
{
    inserter->pastesWith(PasteChord::shiftInsertPrimary);
    const auto missed = [this](const std::string& text, bool keysPasteOther) {
        inserter->leaveOnClipboard(text);
        handle(ControllerEvent::PasteNotFetched {text, true, keysPasteOther});
    };
    dictate(0, 1.0);
    reply("make install");
    missed("make install", false);
    EXPECT_EQ(shown(), IndicatorState::notice(Notice::copiedPressKeys("Shift+Insert")));

    dictate(10, 11.0);
    reply("make check");
    missed("make check", true);
    EXPECT_EQ(shown(), notice(NoticeKind::copiedPasteLast));

    dictate(20, 21.0);
    reply("make dist");
    press(22.0);
    missed("make dist", true);
    for (double time = 22.1; time < 23.0; time += 0.1)
        chunk(time);
    release(23.0);
    reply("   ");
    tick(23.5);
    EXPECT_EQ(shown(), notice(NoticeKind::copiedPasteLast));
}

// A menu that had the keyboard took nothing: the transcript is not put over
// the user's clipboard, and the record says why it was not typed.
TEST_F(Results, AMenuWithTheKeyboardGetsNothingAndTheClipboardStaysTheUsers)
{
    dictate(0, 1.0);
    inserter->answer(InsertOutcome::menuOpen);
    reply("for the window menu");
    EXPECT_EQ(shown(), notice(NoticeKind::menuOpen));
    EXPECT_FALSE(inserter->clipboard());
    EXPECT_FALSE(controller().last());
    EXPECT_EQ(outcomes(), std::vector<std::string> {"error"});
    EXPECT_EQ(metrics->records().back().errorCode, "menu_open");
}

TEST_F(Results, TheIndicatorTellsWhatBecameOfTheStyle)
{
    dictate(0, 1.0);
    reply("kept", StyleResult {StyleId::formal, "kept", false, false, false});
    EXPECT_EQ(shown(), notice(NoticeKind::styleKept));

    dictate(5, 6);
    reply("plain", StyleResult {StyleId::formal, std::nullopt, std::nullopt, true, false});
    EXPECT_EQ(shown(), notice(NoticeKind::styleNotApplied));

    // A styled text is not what was spoken: the correction watcher stays off.
    const std::size_t watches = watcher->watches().size();
    dictate(10, 11);
    reply("Dear team,", StyleResult {StyleId::formal, "hi team", std::nullopt, false, false});
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::style(StyleId::formal), ChipPhase::ready()));
    EXPECT_EQ(watcher->watches().size(), watches);
}

TEST_F(Results, AsSpokenAfterAStyleRewriteBringsBackTheSpokenText)
{
    dictate(0, 1.0);
    reply("Dear team,", StyleResult {StyleId::formal, "hi team", std::nullopt, false, false});
    ASSERT_TRUE(controller().last());
    EXPECT_EQ(controller().last()->applied, ResultChip::style(StyleId::formal));

    handle(ControllerEvent::ApplyChip {ResultChip::asSpoken()});
    EXPECT_EQ(replacer->replacements(), std::vector<std::string> {"hi team"});
    EXPECT_EQ(controller().last()->shown, "hi team");
    EXPECT_EQ(controller().last()->applied, ResultChip::asSpoken());
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::switched()));
    // The style is the service's own; the entry records no transform.
    EXPECT_EQ(history->updates().back().transformId, "");
}

struct PrecedenceCase {
    const char* name;
    bool stoppedAtLimit;
    bool transformFails;
    std::optional<bool> guardOk;
    bool styleFailed;
    NoticeKind expected;
};

class IndicatorPrecedence : public DictationScenario, public testing::WithParamInterface<PrecedenceCase> { };

TEST_P(IndicatorPrecedence, OnlyTheWeightiestNewsIsShown)
{
    const PrecedenceCase& given = GetParam();
    if (given.transformFails)
        autoApply = "polish";
    if (given.stoppedAtLimit) {
        signal(0, Signal::handsFreeShortcut);
        chunk(0.1);
        tick(1140);
        tick(1200);
    } else {
        dictate(0, 1.0);
    }
    ASSERT_EQ(controller().state(), State::processing);

    reply("as said", StyleResult {StyleId::formal, "as said", given.guardOk, given.styleFailed, false});
    if (given.transformFails) {
        ASSERT_TRUE(transformer->complete(transformer->requests().back().id, TransformFailed {}));
    }
    EXPECT_EQ(inserter->insertions().back().text, "as said");
    EXPECT_EQ(shown(), notice(given.expected));
    // Shown once on the indicator, not offered a second time.
    EXPECT_TRUE(offered->offers().empty());
}

INSTANTIATE_TEST_SUITE_P(Order, IndicatorPrecedence,
    testing::Values(PrecedenceCase {"limitBeatsFailure", true, true, false, true, NoticeKind::limitReachedRecover},
        PrecedenceCase {"failureBeatsGuard", false, true, false, true, NoticeKind::transformServersBusy},
        PrecedenceCase {"guardBeatsStyleFailure", false, false, false, true, NoticeKind::styleKept}),
    [](const auto& info) { return std::string(info.param.name); });

struct NothingCase {
    const char* name;
    const char* text;
    bool switched;
};

class NothingToDeliver : public DictationScenario, public testing::WithParamInterface<NothingCase> { };

// Neither typing nothing nor copying nothing over the user's clipboard is a delivery.
TEST_P(NothingToDeliver, LeavesTheFieldTheClipboardAndTheMetricsAlone)
{
    spokenEnter->setOn(true);
    spokenEnter->markPromptShown();
    autoApply = "polish";
    dictate(0, 1.0);
    if (GetParam().switched)
        frontmost->setCurrent(mail);
    reply(GetParam().text);
    EXPECT_TRUE(transformer->requests().empty());
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_TRUE(inserter->copies().empty());
    EXPECT_TRUE(keyPresser->presses().empty());
    EXPECT_TRUE(watcher->watches().empty());
    EXPECT_FALSE(controller().last());
    EXPECT_EQ(shown(), IndicatorState::hidden());
    EXPECT_TRUE(metrics->records().empty());
    EXPECT_TRUE(history->entries().empty());
    EXPECT_EQ(controller().state(), State::idle);
}

INSTANTIATE_TEST_SUITE_P(Results, NothingToDeliver,
    testing::Values(NothingCase {"empty", "", false}, NothingCase {"spaces", "  \n", false},
        NothingCase {"noBreakSpacesAndLineBreaks", "\u00A0 \r\n\u2028", false},
        NothingCase {"blankAfterASwitch", " \u00A0", true}, NothingCase {"emptyAfterASwitch", "", true},
        NothingCase {"onlyPressEnterAfterASwitch", "press enter", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One end of a dictation as the desktop's look at the application in front told it.
struct Look {
    std::string app;
    std::optional<std::string> window;
    AppContext::Look told {AppContext::Look::answered};
};

struct WindowCase {
    const char* name;
    Look atStart;
    Look atDelivery;
    bool typed;
};

class TargetWindow : public DictationScenario, public testing::WithParamInterface<WindowCase> {
protected:
    AppContext context(const Look& look) const
    {
        AppContext seen = notes;
        seen.appId = look.app;
        seen.windowId = look.window;
        seen.look = look.told;
        return seen;
    }
};

TEST_P(TargetWindow, TextGoesOnlyIntoTheWindowItWasSpokenFor)
{
    frontmost->setCurrent(context(GetParam().atStart));
    dictate(0, 1.0);
    frontmost->setCurrent(context(GetParam().atDelivery));
    reply("For the first window");
    if (GetParam().typed) {
        EXPECT_EQ(inserter->insertions().size(), 1U);
        EXPECT_TRUE(inserter->copies().empty());
    } else {
        EXPECT_TRUE(inserter->insertions().empty());
        EXPECT_EQ(inserter->clipboard(), "For the first window");
        EXPECT_EQ(shown(), notice(NoticeKind::copiedAppChanged));
    }
}

// Where a reader cannot name windows only the application is compared. A
// look that went unanswered (a busy program missed its call), or where
// several programs claimed the front, tells of no switch; one that every
// party answered and that named no application (a program off the
// accessibility bus is in front) is an answer, so that it and a named one
// are a switch. Where neither end names one, only a window the compositor
// names tells them apart.
const Look unanswered {"", std::nullopt, AppContext::Look::untold};
const Look nobody {"", std::nullopt};
INSTANTIATE_TEST_SUITE_P(Results, TargetWindow,
    testing::Values(WindowCase {"sameWindow", {"org.example.Notes", "0x1a"}, {"org.example.Notes", "0x1a"}, true},
        WindowCase {
            "otherWindowOfTheSameApplication", {"org.example.Notes", "0x1a"}, {"org.example.Notes", "0x2b"}, false},
        WindowCase {"noWindowAtStart", {"org.example.Notes", std::nullopt}, {"org.example.Notes", "0x2b"}, true},
        WindowCase {"noWindowAtDelivery", {"org.example.Notes", "0x1a"}, {"org.example.Notes", std::nullopt}, true},
        WindowCase {"otherApplication", {"org.example.Notes", "0x1a"}, {"org.example.Mail", "0x2b"}, false},
        WindowCase {"otherApplicationNoWindows", {"org.example.Notes", std::nullopt},
            {"org.example.Mail", std::nullopt}, false},
        WindowCase {"noApplicationAtDelivery", {"org.example.Notes", "0x1a"}, nobody, false},
        WindowCase {"noApplicationAtStart", nobody, {"org.example.Mail", "0x2b"}, false},
        WindowCase {"noApplicationAtEitherEnd", nobody, nobody, true},
        WindowCase {"unansweredAtDelivery", {"org.example.Notes", "0x1a"}, unanswered, true},
        WindowCase {"unansweredAtStart", unanswered, {"org.example.Mail", "0x2b"}, true},
        WindowCase {"unansweredAtStartNoApplicationAtDelivery", unanswered, nobody, true},
        WindowCase {"sameWindowNamingNoApplication", {"", "sway:4"}, {"", "sway:4"}, true},
        WindowCase {"otherWindowNamingNoApplication", {"", "sway:4"}, {"", "sway:7"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Results, TheFirstTranscriptionFailureResendsEverythingUnderANewId)
{
    dictate(0, 1.0);
    const std::size_t chunks = server->audio().size();
    replyError("stt_failed");
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop", "start", "stop"}));
    EXPECT_EQ(sent()[2]["id"], "id-2");
    EXPECT_EQ(sent()[3]["id"], "id-2");
    EXPECT_EQ(server->audio().size(), 2 * chunks);
    EXPECT_TRUE(metrics->records().empty());
    EXPECT_EQ(stateChanges, (std::vector<State> {State::listening, State::stopping, State::processing}));

    // The time-out counts from the resend and ends it as a second failure.
    tick(1.0 + 12.5);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), notice(NoticeKind::couldntTranscribe));
    ASSERT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(history->entries().front().status, InMemoryHistory::Status::failed);
    EXPECT_EQ(history->entries().front().recording.size(), chunks);
    ASSERT_EQ(metrics->records().size(), 1U);
    EXPECT_EQ(metrics->records().front().outcome, "error");
    EXPECT_EQ(metrics->records().front().errorCode, "stt_timeout");
}

// The service may answer an attempt that the time-out already retried, and
// the typing runs the event loop, so answers and ticks arrive while a text is
// being typed: each dictation's text is typed once, whichever attempt's answer
// comes first, and a late one after the error notice is not typed at all.
enum class LateAnswers { duringTheRetrysTyping, timeOutDuringTheFirstsTyping, afterTheError };

struct LateAnswerCase {
    const char* name;
    LateAnswers story;
    std::size_t typed;
    bool errorShown;
};

class LateAnswer : public DictationScenario, public testing::WithParamInterface<LateAnswerCase> {
protected:
    void answer(const std::string& id)
    {
        ServerMessage::Result result;
        result.id = id;
        result.text = "Recording of 900 ms.";
        handle(ControllerEvent::Server {ServerMessage {result}});
    }
};

TEST_P(LateAnswer, ADictationIsTypedAtMostOnce)
{
    dictate(0, 1.0);
    switch (GetParam().story) {
    case LateAnswers::duringTheRetrysTyping:
        // The time-out retried under "id-2"; its answer is typed while the first comes, and the retry's time runs out.
        tick(13.5);
        inserter->whileInserting([this] {
            answer("id-1");
            tick(26.0);
        });
        at(14.0);
        answer("id-2");
        break;
    case LateAnswers::timeOutDuringTheFirstsTyping:
        // The first answer came just in time; while it is typed the time-out
        // passes, and a retry sent then would be answered too.
        inserter->whileInserting([this] {
            tick(13.5);
            at(13.6);
            answer("id-2");
        });
        at(12.9);
        answer("id-1");
        EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"})) << "nothing was sent again";
        break;
    case LateAnswers::afterTheError:
        tick(13.5);
        tick(26.0);
        answer("id-1");
        answer("id-2");
        break;
    }
    EXPECT_EQ(inserter->insertions().size(), GetParam().typed);
    EXPECT_EQ(showed(notice(NoticeKind::couldntTranscribe)), GetParam().errorShown);
    EXPECT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(controller().state(), State::idle);
}

INSTANTIATE_TEST_SUITE_P(Results, LateAnswer,
    testing::Values(LateAnswerCase {"duringTheRetrysTyping", LateAnswers::duringTheRetrysTyping, 1, false},
        LateAnswerCase {"timeOutDuringTheFirstsTyping", LateAnswers::timeOutDuringTheFirstsTyping, 1, false},
        LateAnswerCase {"afterTheError", LateAnswers::afterTheError, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* code;
    Notice notice;
    std::string outcome;
    bool stored;
};

class ServiceErrors : public DictationScenario, public testing::WithParamInterface<ErrorCase> { };

TEST_P(ServiceErrors, EachCodeEndsWithItsNotice)
{
    dictate(0, 1.0);
    replyError(GetParam().code, "Quota reached.");
    if (std::string(GetParam().code).rfind("stt_", 0) == 0)
        replyError(GetParam().code, "Quota reached.");
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), IndicatorState::notice(GetParam().notice));
    EXPECT_EQ(outcomes(), std::vector<std::string> {GetParam().outcome});
    EXPECT_EQ(history->entries().size(), GetParam().stored ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Codes, ServiceErrors,
    testing::Values(ErrorCase {"stt_unavailable", NoticeKind::transcriptionUnavailable, "error", true},
        ErrorCase {"no_speech", NoticeKind::didntCatch, "no_speech", false},
        ErrorCase {"quota", Notice::server("Quota reached."), "error", true}));

// "Copy last" and "paste last" must not wipe the clipboard or type blanks.
TEST_F(Results, ABlankAnswerNeverBecomesTheLastDictation)
{
    dictate(0, 1.0);
    reply("first words");
    dictate(5, 6);
    reply("\u00A0 \n");
    EXPECT_EQ(history->entries().size(), 1U);
    at(8);
    controller().copyLast();
    EXPECT_EQ(inserter->clipboard(), "first words");
    controller().pasteLast();
    ASSERT_EQ(inserter->insertions().size(), 2U);
    EXPECT_EQ(inserter->insertions().back().text, "first words");
}

TEST_F(Results, APracticeAnsweredWithBlanksIsAsNothingSaid)
{
    frontmost->setCurrent(AppContext {"org.gnome.Polari", "", std::nullopt, true});
    dictate(0, 1.0);
    reply(" \u00A0\n");
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_EQ(shown(), IndicatorState::hidden());
    EXPECT_FALSE(showed(IndicatorState::done(false)));
    EXPECT_EQ(controller().state(), State::idle);
}

TEST_F(Results, APracticeDictationLeavesNoTrace)
{
    const AppContext practice {"org.gnome.Polari", "", std::nullopt, true};
    frontmost->setCurrent(practice);
    dictate(0, 1.0);
    ServerMessage::Result result;
    result.id = startedId();
    result.text = "hello";
    result.details.historyId = "srv-1";
    handle(ControllerEvent::Server {ServerMessage {result}});
    EXPECT_EQ(shown(), IndicatorState::done(false));
    EXPECT_EQ(history->serverDeletions(), std::vector<std::string> {"srv-1"});
    EXPECT_TRUE(history->entries().empty());
    EXPECT_TRUE(metrics->records().empty());

    // Failing twice keeps nothing either.
    dictate(5, 6);
    replyError("stt_failed");
    replyError("stt_failed");
    EXPECT_TRUE(history->entries().empty());
}

TEST_F(Results, AnAutomaticTransformRunsAndWinsOverLateServiceMessages)
{
    autoApply = "polish";
    dictate(0, 1.0);
    reply("hi team");
    ASSERT_EQ(transformer->requests().size(), 1U);
    const TransformRequest request = transformer->requests().front();
    EXPECT_EQ(request.text, "hi team");
    EXPECT_EQ(request.transform, "polish");
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_EQ(shown(), IndicatorState::processing());

    replyError("stt_failed");
    EXPECT_EQ(sentTypes().size(), 2U);

    ASSERT_TRUE(transformer->complete(request.id, Transformed {"Hi team,"}));
    EXPECT_EQ(inserter->insertions().back().text, "Hi team,");
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::transform("polish"), ChipPhase::ready()));
    EXPECT_TRUE(watcher->watches().empty());
    ASSERT_EQ(transformChanges.size(), 1U);
    EXPECT_EQ(transformChanges.front().before, "hi team");
    EXPECT_EQ(transformChanges.front().applied, "Hi team,");
    EXPECT_TRUE(transformChanges.front().fromLastDictation);
    ASSERT_EQ(history->updates().size(), 1U);
    EXPECT_EQ(history->updates().front().transformOutput, "Hi team,");
    EXPECT_EQ(history->updates().front().transformId, "polish");
}

struct LengthCase {
    int words;
    bool transformed;
};

class AutoApplyLength : public DictationScenario, public testing::WithParamInterface<LengthCase> { };

TEST_P(AutoApplyLength, ThreeThousandWordsIsTheLongestTransformedText)
{
    autoApply = "polish";
    dictate(0, 1.0);
    reply(words(GetParam().words));
    EXPECT_EQ(transformer->requests().size(), GetParam().transformed ? 1U : 0U);
    if (!GetParam().transformed) {
        EXPECT_EQ(shown(), notice(NoticeKind::transformTooLong));
        EXPECT_EQ(inserter->insertions().size(), 1U);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, AutoApplyLength, testing::Values(LengthCase {3000, true}, LengthCase {3001, false}));

struct GapCase {
    double secondStart;
    bool transformed;
};

class AutoApplyGap : public DictationScenario, public testing::WithParamInterface<GapCase> { };

TEST_P(AutoApplyGap, TwoAutomaticTransformsStartAtLeastFiveSecondsApart)
{
    autoApply = "polish";
    dictate(0, 1.0);
    at(2.0);
    reply("first");
    // The first transform is slow: the gap counts from its start, not from its delivery.
    at(4.0);
    ASSERT_TRUE(transformer->complete(transformer->requests().back().id, Transformed {"First."}));

    dictate(4.2, 5.0);
    at(2.0 + GetParam().secondStart);
    reply("second");
    EXPECT_EQ(transformer->requests().size(), GetParam().transformed ? 2U : 1U);
    if (!GetParam().transformed) {
        EXPECT_EQ(inserter->insertions().back().text, "second");
        EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, AutoApplyGap, testing::Values(GapCase {4.9, false}, GapCase {5.0, true}));

TEST_F(Results, AFailedOrTimedOutTransformDeliversTheSpokenText)
{
    autoApply = "polish";
    dictate(0, 1.0);
    reply("as said");
    ASSERT_TRUE(transformer->complete(transformer->requests().back().id, Transformed {"  \n"}));
    EXPECT_EQ(inserter->insertions().back().text, "as said");
    EXPECT_EQ(shown(), notice(NoticeKind::transformServersBusy));

    dictate(10, 11);
    at(11.5);
    reply("slow");
    tick(31.4);
    EXPECT_EQ(controller().state(), State::processing);
    tick(31.5);
    EXPECT_EQ(inserter->insertions().back().text, "slow");
    EXPECT_EQ(shown(), notice(NoticeKind::transformTimedOut));
    // The late answer finds nothing waiting.
    ASSERT_TRUE(transformer->complete(transformer->requests().back().id, Transformed {"Slow."}));
    EXPECT_EQ(inserter->insertions().size(), 2U);
}

TEST_F(Results, PickingAChipSwitchesTheTextAndReturnsToReadyAfterOneAndAHalfSeconds)
{
    dictate(0, 1.0);
    reply("see you");
    at(2.0);
    handle(ControllerEvent::ApplyChip {ResultChip::transform("formal")});
    EXPECT_EQ(shown(),
        IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::rewriting(ResultChip::transform("formal"))));
    EXPECT_EQ(watcher->stops(), 2);

    // Picking again while the rewrite runs changes nothing.
    handle(ControllerEvent::ApplyChip {ResultChip::transform("casual")});
    ASSERT_EQ(transformer->requests().size(), 1U);
    EXPECT_EQ(transformer->requests().front().text, "see you");

    at(3.0);
    ASSERT_TRUE(transformer->complete(transformer->requests().front().id, Transformed {"Until we meet."}));
    EXPECT_EQ(replacer->replacements(), std::vector<std::string> {"Until we meet."});
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::transform("formal"), ChipPhase::switched()));
    EXPECT_EQ(controller().last()->shown, "Until we meet.");
    EXPECT_EQ(transformChanges.size(), 1U);

    tick(4.4);
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::transform("formal"), ChipPhase::switched()));
    tick(4.5);
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::transform("formal"), ChipPhase::ready()));

    // The chip already applied does nothing; going back replaces with the spoken text.
    handle(ControllerEvent::ApplyChip {ResultChip::transform("formal")});
    EXPECT_EQ(transformer->requests().size(), 1U);
    handle(ControllerEvent::ApplyChip {ResultChip::asSpoken()});
    EXPECT_EQ(replacer->replacements().back(), "see you");
    EXPECT_EQ(history->updates().back().transformId, "");
}

TEST_F(Results, AReplacementThatCouldOnlyBeCopiedLeavesTheChipsAlone)
{
    dictate(0, 1.0);
    reply("see you");
    replacer->answer(ReplaceOutcome::copied);
    handle(ControllerEvent::ApplyChip {ResultChip::transform("formal")});
    ASSERT_TRUE(transformer->complete(transformer->requests().front().id, Transformed {"Farewell."}));
    EXPECT_EQ(shown(), notice(NoticeKind::newVersionCopied));
    EXPECT_EQ(controller().last()->applied, ResultChip::asSpoken());
    EXPECT_TRUE(transformChanges.empty());
}

TEST_F(Results, ARewriteAnswerAfterANewDictationStartedIsIgnored)
{
    dictate(0, 1.0);
    reply("see you");
    handle(ControllerEvent::ApplyChip {ResultChip::transform("formal")});
    dictate(5, 6);
    reply("next one");
    ASSERT_TRUE(transformer->complete(transformer->requests().front().id, Transformed {"Farewell."}));
    EXPECT_TRUE(replacer->replacements().empty());
    EXPECT_EQ(controller().last()->shown, "next one");
}

} // namespace
} // namespace zorvi

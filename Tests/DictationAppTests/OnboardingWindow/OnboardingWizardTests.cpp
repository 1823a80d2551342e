// The onboarding wizard over its model: the order of the steps and the place
// kept across restarts, the footer's rules, the microphone check, the keys,
// the practice routing and the data step.
#include "../../DictationCoreTests/Shortcuts/Chords.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Text/TextLabel.h"
#include "Microphone/MicTestSession.h"
#include "Models/MicTestsModel.h"
#include "Models/OnboardingModel.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/PracticeTarget.h"
#include "Onboarding/PrivacyNotice.h"
#include "Onboarding/UserDefaultsOnboardingStore.h"
#include "OnboardingWindow/OnboardingStepView.h"
#include "OnboardingWindow/OnboardingView.h"
#include "OnboardingWindow/Steps/DataStep.h"
#include "OnboardingWindow/Steps/KeysStep.h"
#include "OnboardingWindow/Steps/MicrophoneStep.h"
#include "OnboardingWindow/Steps/PracticeStep.h"
#include "OnboardingWindow/Steps/StepKeyCap.h"
#include "OnboardingWindow/Steps/StepLink.h"
#include "OnboardingWindow/Steps/StepMeter.h"
#include "PermissionsWindow/SetupView.h"
#include "Profile/AccountInfo.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "SettingsPanels/Shortcuts/ShortcutPanelRowView.h"
#include "Shortcuts/ShortcutSet.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryMicTest.h"
#include "Twins/InMemoryPermissions.h"
#include "Windows/WindowsTestSupport.h"

#include <QKeyEvent>

namespace zorvi::app {
namespace {

using namespace testing_chords;
using test::qs;

// The application that has the focus outside the wizard. A practice dictation must not reach it,
// and one made after the wizard closes must come back with exactly this context.
const AppContext editor {"org.example.Editor", "Notes.txt", std::nullopt, false};
// Three flags set, from which the data step draws two rows; a test that wants a single row passes
// its own features to launch().
const AccountFeatures bothSwitches {.cloudStorage = true, .context = true, .improve = true};

// Runs the real flow, model and view over in-memory ports. The tests call launch() to build the
// flow and the model on the stored preferences, step the model if they start further on, and then
// call show() for the widgets. Time, the window's active state and the permission rows are plain
// values here, which the lambdas read at each call, so a test changes them without rebuilding the
// objects that ask.
class OnboardingWizardTest : public test::WindowsFixture {
protected:
    void SetUp() override
    {
        // The device chosen is the same on each ask, and time comes from the fixture's clock:
        // seconds of silence pass by adding to it, not by waiting.
        session = std::make_shared<MicTestSession>(
            micPort, [] { return std::optional(MicDevice {.id = "mic-1", .name = "USB Mic"}); },
            [this] { return clock; });
        micTests = std::make_unique<MicTestsModel>(session);
        object->setMicTests(micTests.get());
        // Closes the loop from the wizard's key controls to the core: a set they apply becomes the
        // current one at once, so a test can read it from core().shortcuts() right after the
        // click.
        core().onApplyShortcuts = [this](const ShortcutSet& set) { core().setShortcuts(set); };
    }

    // A wizard over the preferences of this "installation", as a launch builds it.
    void launch(bool permissionsStep = false, std::optional<AccountFeatures> features = bothSwitches)
    {
        // The view refers to the model and so goes first. A model reset under a living view would
        // leave it with a dangling reference.
        view.reset();
        model.reset();
        // A new store over the same defaults: these preferences are what carries the place from
        // one launch() to the next, as the flow and the model are built anew.
        auto store = std::make_shared<UserDefaultsOnboardingStore>(defaults);
        OnboardingFlow::begin(*store, false);
        flow = std::make_shared<OnboardingFlow>(
            store, OnboardingContext {.hasPermissionsStep = permissionsStep, .features = features}, false);
        model = std::make_unique<OnboardingModel>(flow, *object, practice);
        model->now = [this] { return clock; };
        model->windowIsKey = [this] { return windowKey; };
        model->onStepChanged = [this](OnboardingStep step) { reported.push_back(step); };
        // Comes last, with the clock, the window state and the step callback in place, so that
        // whatever the model does in answer already goes through them.
        flow->signedIn();
    }

    // The wizard on screen, in the language.
    void show(Lang lang = Lang::en)
    {
        // The old host is gone before another view is built on the same model, so two views do not
        // follow it at once.
        view.reset();
        // The permission rows and the key source are handed over as functions. A test still calls
        // show() again after changing the rows, to see a screen built from the new ones.
        auto* shown = new OnboardingView(
            *model, nullptr, [this] { return permissionRows; }, [this] { return keys; });
        // The language is fixed for the host's life; a test that wants another one passes it to
        // show().
        view = std::make_unique<test::KitHost>(shown, ThemeContext {.lang = lang});
        // A plain pointer for the tests to reach into the view. launch() resets the view but not
        // this pointer, so after each launch() call show() before frame(), content() or wizard are
        // used.
        wizard = shown;
        // The frame has told the model of its window (an off-screen one is never active).
        QApplication::processEvents();
    }

    // Runs the pending events first, so that a frame replaced by the last click is the one
    // returned. Null while a sub-panel is on screen. Fetch it again after each step change instead
    // of keeping the pointer.
    OnboardingStepView* frame() const
    {
        QApplication::processEvents();
        return wizard->stepView();
    }

    // Null both when there is no step frame and when the frame shows another kind of step, so a
    // non-null result also proves which step is on screen.
    template <typename Step> Step* content() const
    {
        return frame() ? qobject_cast<Step*>(frame()->content()) : nullptr;
    }

    // Sends the key straight to the frame, as an off-screen window is not active and would not get
    // it by the keyboard focus.
    void pressReturn() const
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(frame(), &press);
    }

    // Delivers 1600 samples of 8000 each, about a quarter of the 16-bit range (8000 / 32767 =
    // 0.24), which the check takes as heard.
    void loud() { micPort->deliver(std::vector<std::int16_t>(1600, 8000)); }

    // The fixture keeps its own hold on the port the session uses, to refuse a device, deliver
    // sound or ask which device is open.
    std::shared_ptr<InMemoryMicTest> micPort {std::make_shared<InMemoryMicTest>()};
    std::shared_ptr<MicTestSession> session;
    std::unique_ptr<MicTestsModel> micTests;
    std::shared_ptr<InMemoryInserter> inserter {std::make_shared<InMemoryInserter>()};
    std::shared_ptr<InMemoryFrontmostApp> frontmost {std::make_shared<InMemoryFrontmostApp>(editor)};
    // Must stay declared below the inserter and the frontmost application: members are initialised
    // in the order of declaration, and this one is built from both.
    std::shared_ptr<PracticeTarget> practice {std::make_shared<PracticeTarget>(inserter, frontmost, nullptr)};
    std::shared_ptr<OnboardingFlow> flow;
    std::unique_ptr<OnboardingModel> model;
    std::unique_ptr<test::KitHost> view;
    OnboardingView* wizard {nullptr};
    std::vector<PermissionRow> permissionRows;
    KeySource keys {KeySource::display};
    // What the model is told about its window at launch. Once show() has run, the frame reports
    // its own off-screen window as inactive, whatever stands here.
    bool windowKey {true};
    // Gathers the steps over all launches of a test, as launch() does not clear it; so the tests
    // look at its last entry.
    std::vector<OnboardingStep> reported;
};

// Six steps follow the permissions screen. The restart happens inside the loop, at the keys, so
// the steps after it run on the second flow, model and view and prove that these carry on from the
// stored place.
TEST_F(OnboardingWizardTest, ContinueWalksEveryStepInOrderAndAQuitResumesWhereItWas)
{
    launch(true);
    show();
    ASSERT_EQ(wizard->screen(), OnboardingView::Screen::permissions);
    // The permission list's own button advances like Continue.
    Q_EMIT wizard->setupView()->doneClicked();
    const std::vector<std::pair<OnboardingStep, QString>> walk {
        {OnboardingStep::micTest, "Test your microphone"},
        {OnboardingStep::keys, "Your keys"},
        {OnboardingStep::practicePersonal, "Practice"},
        {OnboardingStep::practiceEmail, "Practice hands-free"},
        {OnboardingStep::data, "Your data"},
        {OnboardingStep::meetIcon, "This is the Zorvi bar"},
    };
    // Each pass checks the step it stands on and ends with one Continue, so the list must hold the
    // steps in the flow's order. The last pass, at the bar's step, leads to done.
    for (const auto& [step, title] : walk) {
        ASSERT_EQ(model->step(), step);
        ASSERT_NE(frame(), nullptr) << title.toStdString();
        EXPECT_EQ(frame()->title()->text(), title);
        // Ends on the keys again after the detour over Back and Continue, so the click at the end
        // of the pass starts from the same place as without the restart.
        if (step == OnboardingStep::keys) {
            // Quit here, start again: the same step, with Back to the check before it.
            launch(true);
            show();
            ASSERT_EQ(model->step(), OnboardingStep::keys);
            EXPECT_EQ(frame()->title()->text(), title);
            frame()->backButton()->click();
            EXPECT_EQ(model->step(), OnboardingStep::micTest);
            frame()->continueButton()->click();
            ASSERT_EQ(model->step(), OnboardingStep::keys);
        }
        frame()->continueButton()->click();
    }
    EXPECT_EQ(model->step(), OnboardingStep::done);
    EXPECT_EQ(reported.back(), OnboardingStep::done);
    // Read from the preferences themselves, as the next launch would find it, and not from the
    // model.
    EXPECT_EQ(defaults->string("onboarding.step"), "done");
}

// Where only X applications hear the talk key, nothing more can be given:
// the permissions step lets the user on once typing is allowed, and its hint
// names no key that would not work.
TEST_F(OnboardingWizardTest, WhereOnlyXApplicationsHearTheKeysThePermissionsStepLetsTheUserOn)
{
    // The rows are worked out once from this probe and kept in the fixture, so a change of the
    // probe shows only after they are worked out and shown again.
    InMemoryPermissions probe;
    probe.grantedNow = {Permission::microphone, Permission::accessibility, Permission::inputMonitoring};
    probe.readable = true;
    permissionRows = PermissionSetup::rows(probe, KeySource::xClientsOnly, TypingGrant::settings, false);
    keys = KeySource::xClientsOnly;
    launch(true);
    show();
    ASSERT_EQ(wizard->screen(), OnboardingView::Screen::permissions);
    EXPECT_TRUE(wizard->setupView()->doneButton()->isEnabled());
    // Asks whether the hint would show if its parent did, which holds whether or not the host is
    // on screen.
    EXPECT_FALSE(wizard->setupView()->hint()->isVisibleTo(wizard->setupView()));

    // The counterpart: with typing taken away and the other two permissions left, the button must
    // be off, so it was not enabled merely because of the key source.
    probe.grantedNow.erase(Permission::accessibility);
    permissionRows = PermissionSetup::rows(probe, KeySource::xClientsOnly, TypingGrant::settings, false);
    show();
    ASSERT_EQ(wizard->screen(), OnboardingView::Screen::permissions);
    EXPECT_FALSE(wizard->setupView()->doneButton()->isEnabled());
}

TEST_F(OnboardingWizardTest, BackSkipAndTheDashesFollowTheFlow)
{
    launch();
    show();
    // The first step after sign-in has nothing to go back to.
    ASSERT_EQ(model->step(), OnboardingStep::micTest);
    EXPECT_EQ(frame()->backButton(), nullptr);
    frame()->continueButton()->click();
    ASSERT_NE(frame()->backButton(), nullptr);
    EXPECT_EQ(frame()->skipButton(), nullptr) << "keys cannot be skipped";
    frame()->continueButton()->click();
    ASSERT_EQ(model->step(), OnboardingStep::practicePersonal);
    // Kept as a copy of the values, to compare after Skip has moved on to the next step's frame.
    const QList<bool> personalDashes = frame()->dashes();
    // Skip leaves the practice undone; both practices fill the same dashes.
    frame()->skipButton()->click();
    ASSERT_EQ(model->step(), OnboardingStep::practiceEmail);
    EXPECT_EQ(frame()->dashes(), personalDashes);
    EXPECT_EQ(personalDashes.size(), 7) << "no permissions step";
    // Five of the seven dashes are filled, and as the lists are equal the same five are filled on
    // the hands-free practice.
    EXPECT_EQ(personalDashes.count(true), 5);
    frame()->backButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::practicePersonal);
    // Skip passed over the practice without making up a text for it, so coming back finds it still
    // to be done.
    EXPECT_FALSE(model->personalText().has_value());
}

// Follows one check through its states: closed, listening, not heard, heard, closed by the
// sub-panel and listening again. As the frame reports an inactive window after show(), the test
// has to say setMicVisible(true) by hand whenever it wants the microphone open.
TEST_F(OnboardingWizardTest, TheMicrophoneCheckOpensOnlyInTheActiveWindowAndJudgesWhatItHears)
{
    windowKey = false;
    launch();
    EXPECT_FALSE(model->micVisible()) << "not the active window";
    windowKey = true;
    model->setMicVisible(true);
    EXPECT_TRUE(model->micVisible());
    EXPECT_TRUE(model->micTicking());
    EXPECT_EQ(micPort->openDevice(), "mic-1");

    show();
    EXPECT_FALSE(model->micVisible()) << "the frame's window is not the active one";
    model->setMicVisible(true);
    // Eight seconds on the fixture's clock with no sample delivered. The verdict falls only when
    // checkMicrophone() is called, so the clock alone changes nothing.
    clock += std::chrono::seconds(8);
    model->checkMicrophone();
    ASSERT_EQ(model->micState(), MicStepState::notHeard);
    // Failing: Continue waits (Return too) and Skip leads on.
    EXPECT_FALSE(frame()->continueButton()->isEnabled());
    EXPECT_DOUBLE_EQ(frame()->continueOpacity(), 0.4);
    // The key is tried besides the button, because a disabled button alone does not prove that
    // Return is held back too.
    pressReturn();
    EXPECT_EQ(model->step(), OnboardingStep::micTest);
    ASSERT_NE(frame()->skipButton(), nullptr);
    EXPECT_EQ(content<MicrophoneStep>()->verdict()->text(), QStringLiteral("We couldn't hear you"));

    // The verdict is not final: sound that arrives after the failure turns it to heard, and Skip
    // goes away because Continue is open again.
    loud();
    model->checkMicrophone();
    ASSERT_EQ(model->micState(), MicStepState::heard);
    EXPECT_EQ(content<MicrophoneStep>()->verdict()->text(), QStringLiteral("Sounds good"));
    EXPECT_EQ(frame()->skipButton(), nullptr);
    EXPECT_GT(content<MicrophoneStep>()->meter()->litBars(), 0);

    // The sub-panel stops the check; closing it starts listening again, the meter waits for the frame.
    content<MicrophoneStep>()->changeLink()->click();
    EXPECT_FALSE(model->micVisible());
    EXPECT_FALSE(model->micTicking());
    EXPECT_EQ(wizard->screen(), OnboardingView::Screen::microphonePanel);
    EXPECT_EQ(frame(), nullptr) << "no step frame under a sub-panel";
    auto* header = wizard->current()->findChild<PanelHeader*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->backLabel()->text(), QStringLiteral("Test your microphone"));
    header->backButton()->click();
    // The verdict from before the panel is dropped, as another microphone may have been chosen
    // there.
    EXPECT_EQ(model->micState(), MicStepState::listening);
    ASSERT_NE(frame(), nullptr);
    EXPECT_FALSE(model->micVisible()) << "the meter waits for the frame's active window";
    model->setMicVisible(true);
    EXPECT_TRUE(model->micTicking());
}

TEST_F(OnboardingWizardTest, AMicrophoneThatCannotOpenIsReportedAndMaySkipTheCheck)
{
    // Refused before the launch, so that the very first attempt to open it fails.
    micPort->refuse("mic-1");
    launch();
    show();
    model->setMicVisible(true);
    model->checkMicrophone();
    ASSERT_EQ(model->micState(), MicStepState::unavailable);
    EXPECT_EQ(content<MicrophoneStep>()->verdict()->text(), QStringLiteral("Microphone unavailable"));
    // The chosen device is called USB Mic, but with the microphone unavailable the step shows this
    // name instead.
    EXPECT_EQ(content<MicrophoneStep>()->micName()->text(), QStringLiteral("Built-in mic"));
    frame()->skipButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::keys);
    EXPECT_FALSE(model->micVisible()) << "the check closes with its step";
}

// Two conditions are tried one at a time: first the right step without following the window, then
// following it on the wrong step. The port is asked as well, since the model could say closed
// while the device was open.
TEST_F(OnboardingWizardTest, TheMeterOpensOnlyOnTheMicrophoneStepAndOnlyWhenFollowingTheWindow)
{
    windowKey = false;
    launch();
    model->followsWindow = false;
    model->setMicVisible(true);
    EXPECT_FALSE(model->micVisible());
    EXPECT_FALSE(micPort->openDevice().has_value());
    model->followsWindow = true;
    model->next();
    model->setMicVisible(true);
    EXPECT_FALSE(model->micVisible()) << "only the microphone step has a meter";
}

TEST_F(OnboardingWizardTest, TheKeysStepShowsTheTalkKeyAndSwitchesPresets)
{
    launch();
    // One step on from the microphone check, taken on the model before the view exists, so the
    // wizard opens at the keys.
    model->next();
    show();
    ASSERT_NE(content<KeysStep>(), nullptr);
    QList<StepKeyCap*> caps = content<KeysStep>()->caps();
    ASSERT_EQ(caps.size(), 3) << "one on the hold card, two on the hands-free card";
    EXPECT_EQ(caps.front()->symbol(), QStringLiteral("Alt"));
    EXPECT_EQ(caps.front()->name(), QStringLiteral("right"));

    // The link works as a toggle: the first click sets the preset of left Ctrl and left Alt and
    // marks the link with a tick, the second brings the default chords back.
    content<KeysStep>()->presetLink()->click();
    EXPECT_EQ(core().shortcuts().chords(ShortcutAction::pushToTalk), std::vector {chord({M::leftControl, M::leftAlt})});
    ASSERT_NE(content<KeysStep>(), nullptr);
    EXPECT_TRUE(content<KeysStep>()->presetLink()->text().startsWith(QStringLiteral("✓ ")));
    // Read anew after the click, since the caps from before may have gone with the content they
    // were on.
    caps = content<KeysStep>()->caps();
    EXPECT_EQ(caps.front()->symbol(), QStringLiteral("Ctrl Alt"));
    EXPECT_TRUE(caps.front()->name().isEmpty()) << "a chord of two keys has no name";
    content<KeysStep>()->presetLink()->click();
    EXPECT_EQ(core().shortcuts().chords(ShortcutAction::pushToTalk),
        ShortcutSet::defaults().chords(ShortcutAction::pushToTalk));
}

// The two ways to talk sit on cards of one height in the wizard's window,
// whichever of their texts wraps onto more lines.
TEST_F(OnboardingWizardTest, TheKeysStepsTwoCardsAreOfOneHeight)
{
    launch();
    model->next();
    show();
    // A fixed size, so that the texts wrap at a known width; the events after it let the layout
    // settle before heights are compared.
    view->root().resize(560, 520);
    QApplication::processEvents();
    ASSERT_NE(content<KeysStep>(), nullptr);
    const QList<StepKeyCap*> caps = content<KeysStep>()->caps();
    ASSERT_EQ(caps.size(), 3);
    // Two parents up from a cap is its card. The first cap is on the hold card and the last on the
    // hands-free one, and the check that they differ keeps the test from comparing a card with
    // itself.
    const QWidget* hold = caps.front()->parentWidget()->parentWidget();
    const QWidget* twice = caps.back()->parentWidget()->parentWidget();
    ASSERT_NE(hold, twice);
    EXPECT_EQ(hold->height(), twice->height());
    EXPECT_EQ(hold->y(), twice->y());
}

// The full size is 20, and sixty percent of it is 20 * 0.6 = 12, the size expected for a legend of
// four keys.
TEST_F(OnboardingWizardTest, ALegendTooWideForTheCapShrinksToSixtyPercentAndNoFurther)
{
    const StepKeyCap alone(QStringLiteral("Alt"), QStringLiteral("right"));
    EXPECT_DOUBLE_EQ(alone.symbolSize(), 20);
    const StepKeyCap crowded(QStringLiteral("Ctrl Alt Super Shift"), QString());
    EXPECT_DOUBLE_EQ(crowded.symbolSize(), 12);
}

TEST_F(OnboardingWizardTest, AChordRecordedInTheShortcutsPanelBecomesTheTalkKeyOfTheStep)
{
    launch();
    model->next();
    show();
    content<KeysStep>()->changeLink()->click();
    ASSERT_EQ(wizard->screen(), OnboardingView::Screen::shortcutsPanel);
    QApplication::processEvents();
    ShortcutPanelRowView* talk = nullptr;
    // Only a visible row counts, as its pencil is to be clicked the way a user would.
    for (auto* row : wizard->current()->findChildren<ShortcutPanelRowView*>()) {
        if (row->isVisible() && row->row().target == ShortcutRowTarget {ShortcutAction::pushToTalk})
            talk = row;
    }
    ASSERT_NE(talk, nullptr);
    talk->findChild<QAbstractButton*>(QStringLiteral("pencil"))->click();
    // The key goes to the core directly, without a real keyboard: recording takes the right Ctrl
    // pressed and let go as a chord of one key.
    core().recordInput({TapInput::Kind::key, KeyCode::rightCtrl, KeyChange::press});
    core().recordInput({TapInput::Kind::key, KeyCode::rightCtrl, KeyChange::release});
    // A list of exactly one chord: the recorded key took the default's place and was not added
    // beside it.
    EXPECT_EQ(core().shortcuts().chords(ShortcutAction::pushToTalk), std::vector {chord({M::rightControl})});

    wizard->current()->findChild<PanelHeader*>()->backButton()->click();
    ASSERT_NE(content<KeysStep>(), nullptr);
    EXPECT_EQ(content<KeysStep>()->caps().front()->symbol(), QStringLiteral("Ctrl"));
    EXPECT_EQ(model->talkKey(), "Right Ctrl");
}

TEST_F(OnboardingWizardTest, APracticeDictationLandsInTheMockupNotInTheFocusedApplication)
{
    launch();
    model->next();
    model->next();
    show();
    // Practice routing needs to know that the wizard is on screen and has the focus. An off-screen
    // window cannot say so, so the test sets both.
    model->presence().setSetupShowing(true);
    model->presence().setSetupFocused(true);
    ASSERT_EQ(practice->demo(), PracticeDemo::personal);

    // The engine's side of one dictation: key-down, delivery, the end.
    const auto dictate = [this](const std::string& text) {
        // Busy is set before the target is asked for and cleared after the text is in, so the
        // whole dictation falls within one busy span. The target goes back to the caller, to check
        // where the text was meant to go.
        practice->setBusy(true);
        const AppContext target = practice->current();
        EXPECT_EQ(practice->insert(text, InsertMode::paste), InsertOutcome::inserted);
        practice->setBusy(false);
        return target;
    };
    const AppContext target = dictate("Okay, I'll pick you up at 8");
    EXPECT_TRUE(target.practice);
    EXPECT_EQ(target.appId, std::string(appId(PracticeDemo::personal)));
    // The mockup got the text through the same insert() call that otherwise types into an
    // application, so the real inserter must have seen nothing.
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_EQ(model->personalText(), "Okay, I'll pick you up at 8");
    EXPECT_FALSE(model->emailText().has_value());
    ASSERT_NE(content<PracticeStep>(), nullptr);
    ASSERT_NE(content<PracticeStep>()->practised(), nullptr);
    EXPECT_EQ(content<PracticeStep>()->practised()->text(), QStringLiteral("Okay, I'll pick you up at 8"));
    EXPECT_EQ(content<PracticeStep>()->instruction()->text(),
        QStringLiteral("Hold Right Alt and say: “Okay, I’ll pick you up at 8”"));

    // The wizard closed: the next dictation types into the real application.
    model->presence().setSetupShowing(false);
    EXPECT_FALSE(practice->demo().has_value());
    // Same calls as before, but with no demo the target is the focused application and the text
    // passes on to the real inserter. The practised text stays as it was.
    EXPECT_EQ(dictate("Elsewhere"), editor);
    ASSERT_EQ(inserter->insertions().size(), 1U);
    EXPECT_EQ(model->personalText(), "Okay, I'll pick you up at 8");
}

TEST_F(OnboardingWizardTest, TheEmailMockupWaitsWithGreyLinesUntilItsDictation)
{
    launch();
    // Three steps on from the microphone check: keys, the first practice, the hands-free one.
    for (int step = 0; step < 3; ++step)
        model->next();
    show(Lang::ar);
    ASSERT_EQ(model->step(), OnboardingStep::practiceEmail);
    ASSERT_NE(content<PracticeStep>(), nullptr);
    EXPECT_EQ(content<PracticeStep>()->placeholders().size(), 3);
    EXPECT_EQ(content<PracticeStep>()->practised(), nullptr);
    EXPECT_EQ(content<PracticeStep>()->card()->height(), PracticeStep::cardHeight);
    // Eight lines, the first of 40 characters and seven more below it, set on the model while the
    // view is up: the mockup must change without a new show().
    model->setPracticeText(PracticeDemo::email, std::string(40, 'x') + "\nline\nline\nline\nline\nline\nline\nline");
    ASSERT_NE(content<PracticeStep>()->practised(), nullptr);
    EXPECT_TRUE(content<PracticeStep>()->placeholders().isEmpty());
    EXPECT_EQ(content<PracticeStep>()->card()->height(), PracticeStep::cardHeight) << "a long mail is cut, not grown";
}

TEST_F(OnboardingWizardTest, TheDataStepShowsTheOfferedSwitchesAndClosesThePrivacyNotice)
{
    // The account is known before the launch, as the key of the privacy notice is made from its
    // user id.
    core().noteAccount(AccountInfo {.userId = "user-7",
        .email = "user7@example.com",
        .name = std::nullopt,
        .features = AccountFeatures {.cloudStorage = true}});
    launch(false, AccountFeatures {.cloudStorage = true});
    // Four steps on from the microphone check: keys, the two practices, the data.
    for (int step = 0; step < 4; ++step)
        model->next();
    ASSERT_EQ(model->step(), OnboardingStep::data);
    show();
    ASSERT_NE(content<DataStep>(), nullptr);
    EXPECT_EQ(content<DataStep>()->rows(), std::vector {OnboardingDataRow::cloudStorage});
    EXPECT_TRUE(content<DataStep>()->divided().isEmpty()) << "a single row has no line below it";
    // Nothing was clicked: coming to the data step is enough to close the notice for this account.
    EXPECT_TRUE(core().banners().isClosed(PrivacyNotice::key("user-7")));

    bool opened = false;
    // Set after the view was built, so the link has to look the callback up on the model when it
    // is clicked.
    model->onOpenDataPrivacy = [&opened] { opened = true; };
    content<DataStep>()->link()->click();
    EXPECT_TRUE(opened);
}

TEST_F(OnboardingWizardTest, WithoutAUserIdTheDataStepClosesNoNotice)
{
    launch();
    for (int step = 0; step < 4; ++step)
        model->next();
    show();
    ASSERT_NE(content<DataStep>(), nullptr);
    EXPECT_EQ(content<DataStep>()->rows().size(), 2U);
    // Two rows need one line between them; the last has none below it.
    EXPECT_EQ(content<DataStep>()->divided().size(), 1);
    // No account was noted here, so there is no id to make a key from, and the list of closed
    // banners must stay empty rather than gain an entry for nobody.
    EXPECT_TRUE(core().banners().closed().empty());
}

} // namespace
} // namespace zorvi::app

/*
 * Drives the microphone settings panel through its model, with settings kept in memory, a device
 * list the test can edit and a port that takes made-up samples. Samples fed to the port pass
 * through the test session and come out as a meter level or a quiz step, which the panel then
 * shows. Choices and rankings go the other way, from the model into the manager, where the tests
 * read them back. The panel's own state is judged by its visible texts and by the identity of its
 * widgets.
 */
#include "Interface/L10n.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/MicTestsModel.h"
#include "Models/MicrophonePanelModel.h"
#include "Models/PageModels.h"
#include "SettingsPanels/Microphone/MicrophonePanel.h"
#include "SettingsPanels/PanelsTestSupport.h"
#include "StandIns/SilentMicTest.h"
#include "Twins/InMemoryMicSettings.h"
#include "Twins/InMemoryNotices.h"

#include <cmath>

namespace zorvi::app {
namespace {

using test::qs;
using test::shownTexts;

// A voice of a 220 Hz tone over faint noise, as a microphone would hear it reading.
std::vector<std::int16_t> voice(double seconds, double speech, double noise)
{
    // At 16000 samples a second, 0.5 s gives 8000 samples and 3 s gives 48000.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 16000));
    // A fixed seed makes the noise the same on each run, so the quiz results do not vary.
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Sixteen middle bits of the state, 0 to 65535, are mapped to -1 to 1: 0 / 32767.5 - 1 is
        // -1 and 65535 / 32767.5 - 1 is 1.
        const double n = static_cast<double>((state >> 8) & 0xFFFF) / 32767.5 - 1;
        const double t = static_cast<double>(i) / 16000;
        // The factor is 2π · 220, the tone's angular frequency. With speech 0.3 and noise 0.002
        // the peak is at most 0.302 · 32767, about 9896.
        const double value = (noise * n + speech * std::sin(t * 1382.300767579509)) * 32767;
        // Clamped before the cast, because converting a double outside the range of int16_t is
        // undefined.
        samples[i] = static_cast<std::int16_t>(std::clamp(value, -32767.0, 32767.0));
    }
    return samples;
}

// Wires one manager, one port and one test session into the settings store that the base fixture
// provides. The session and manager get lambdas that read the fixture's members when called, so a
// test may change the devices after SetUp.
class MicrophonePanelTests : public test::PanelsFixture {
protected:
    void SetUp() override
    {
        auto session = std::make_shared<MicTestSession>(
            port, [this] { return manager->pick(); }, [this] { return clock; });
        tests = std::make_unique<MicTestsModel>(session);
        tests->followsWindow = false;
        object->setMicTests(tests.get());
        core().setMicrophones(manager);
    }

    // The manager asks for this list through its lambda, so devices.clear() takes effect without
    // building a new manager. The loopback entry is the virtual one: the panel hides it and the
    // quiz counts two microphones, not three.
    std::vector<MicDevice> devices {{"builtin", "Built-in Microphone", true, true}, {"usb", "USB Desk Microphone"},
        {"loop", "Loopback 2ch", false, false, true}};
    std::shared_ptr<MicrophoneManager> manager {std::make_shared<MicrophoneManager>(
        std::make_shared<InMemoryMicSettings>(), [this] { return devices; }, std::make_shared<InMemoryNotices>(),
        std::make_shared<InMemoryMicAsked>(), [this] { return clock; })};
    std::shared_ptr<SilentMicTest> port {std::make_shared<SilentMicTest>(MicTestOpening::opens)};
    std::unique_ptr<MicTestsModel> tests;
};

TEST_F(MicrophonePanelTests, choosingAMicrophoneSavesItAndRaisesTheRevision)
{
    // Nothing is chosen yet, so auto-detect settles on the built-in microphone.
    MicrophonePanelModel& model = pages().microphone();
    auto* panel = new MicrophonePanel(model, std::nullopt);
    test::KitHost host(panel, {}, QSize(640, 800));
    EXPECT_TRUE(shownTexts(panel).contains(QStringLiteral("Using Built-in Microphone")));
    EXPECT_TRUE(shownTexts(panel).contains(qs(L10n::t(K::micRecommended, Lang::en))));
    EXPECT_FALSE(shownTexts(panel).contains(QStringLiteral("Loopback 2ch"))) << "virtual devices wait behind a button";

    // The choice is made and saved by name, while pick() answers with the device, whose id is
    // "usb".
    model.choose(std::string("USB Desk Microphone"));
    EXPECT_EQ(manager->settings().chosenName, std::optional<std::string>("USB Desk Microphone"));
    EXPECT_EQ(core().micRevision(), 1);
    EXPECT_EQ(manager->pick()->id, "usb") << "the next dictation records from the chosen one";
    EXPECT_FALSE(shownTexts(panel).contains(QStringLiteral("Using Built-in Microphone")));
}

// While the chosen microphone hears sound its meter moves many times a
// second: the rows stay the same widgets (a click pressed on one and let go
// on a replacement would be lost, and so would an assistive tool's press),
// and a change of what the list shows still builds it anew.
TEST_F(MicrophonePanelTests, aMovingMeterKeepsTheRowsAndOnlyTheBarsMove)
{
    MicrophonePanelModel& model = pages().microphone();
    auto* panel = new MicrophonePanel(model, std::nullopt);
    test::KitHost host(panel, {}, QSize(640, 800));
    tests->session().setVisible(true);
    QApplication::processEvents();
    // The content and meter pointers are kept to compare identity later: equal pointers mean the
    // widgets survived the level change.
    QWidget* shown = panel->content();
    auto* meter = shown->findChild<QWidget*>(QStringLiteral("micMeter"));
    ASSERT_NE(meter, nullptr) << "the chosen row's meter";
    // Taken before feeding, so the check needs a change of level and not a particular value.
    const double silent = model.meterLevel();

    port->feed(voice(0.5, 0.3, 0.002));
    QApplication::processEvents();
    EXPECT_NE(model.meterLevel(), silent) << "the meter heard the voice";
    EXPECT_EQ(panel->content(), shown) << "the rows were built anew for a meter change";
    EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("micMeter")), meter);

    model.choose(std::string("USB Desk Microphone"));
    QApplication::processEvents();
    EXPECT_NE(panel->content(), shown) << "a new choice shows";
}

TEST_F(MicrophonePanelTests, rankingDropsMoveTheDraggedMicrophoneIntoTheTargetsPlace)
{
    // Only ranked microphones, none connected: the ranking is the order alone.
    devices.clear();
    MicrophonePanelModel& model = pages().microphone();
    struct Case {
        std::string dragged;
        std::string target;
        bool saved;
        std::vector<std::string> order;
    };
    // The dragged name takes the index the target had. A (0) on C (2): without A the list is B, C,
    // D, and inserting at 2 gives B, C, A, D. D on B inserts at 1 and gives A, D, B, C. A drop on
    // itself or on an unknown name saves nothing.
    const std::vector<Case> cases {
        {"A", "C", true, {"B", "C", "A", "D"}},
        {"D", "B", true, {"A", "D", "B", "C"}},
        {"A", "A", false, {"A", "B", "C", "D"}},
        {"A", "nowhere", false, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same order, so results do not build on one another.
        manager->reorder({"A", "B", "C", "D"});
        model.dragStarted(c.dragged);
        model.dropEntered(c.target);
        EXPECT_EQ(model.performDrop(c.target), c.saved) << c.dragged << " on " << c.target;
        EXPECT_EQ(manager->settings().ranking.order, c.order) << c.dragged << " on " << c.target;
        // The drag state must be cleared after a refused drop as well as a saved one.
        EXPECT_EQ(tests->dragging(), std::nullopt);
        EXPECT_EQ(tests->dropTarget(), std::nullopt);
    }
    // The last case saved nothing, so the order is still A, B, C, D here. Moving the first up or
    // the last down must neither wrap around nor run past the list.
    model.moveUp(0);
    model.moveDown(3);
    EXPECT_EQ(manager->settings().ranking.order, (std::vector<std::string> {"A", "B", "C", "D"})) << "the ends stay";
}

TEST_F(MicrophonePanelTests, theQuizComparesTheMicrophonesAndUsesTheWinner)
{
    MicrophonePanelModel& model = pages().microphone();
    auto* panel = new MicrophonePanel(model, std::nullopt);
    test::KitHost host(panel, {}, QSize(640, 900));
    model.startQuiz();
    ASSERT_TRUE(std::holds_alternative<MicQuizStep::Reading>(model.quizStep().value));
    EXPECT_TRUE(shownTexts(panel).contains(QStringLiteral("Mic 1 of 2 · Built-in Microphone")));
    // Each feed of 3 s completes one microphone's reading, so two feeds finish the quiz. The tone
    // is 5 times the noise in the first and 150 times in the second.
    port->feed(voice(3, 0.05, 0.01));
    port->feed(voice(3, 0.3, 0.002));
    const auto* done = std::get_if<MicQuizStep::Done>(&model.quizStep().value);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->outcome.compared);
    ASSERT_TRUE(done->outcome.recommended);
    // Copied out because done points into the model's current step, which useWinner replaces with
    // Idle.
    const std::string winner = *done->outcome.recommended;
    EXPECT_TRUE(shownTexts(panel).contains(qs(L10n::t(K::micWinner, Lang::en))));

    model.useWinner(winner);
    EXPECT_TRUE(std::holds_alternative<MicQuizStep::Idle>(model.quizStep().value)) << "back to the list";
    // The winner goes to the front of the ranking instead of becoming the chosen name, since a
    // chosen name would override auto-detect.
    EXPECT_EQ(manager->settings().ranking.order.front(), winner);
    EXPECT_EQ(manager->settings().chosenName, std::nullopt) << "auto-detect stays on";
}

TEST_F(MicrophonePanelTests, withoutMicrophonesTheQuizSaysSoAndOffersAnotherTry)
{
    devices.clear();
    MicrophonePanelModel& model = pages().microphone();
    auto* panel = new MicrophonePanel(model, std::nullopt);
    test::KitHost host(panel, {}, QSize(640, 600));
    model.startQuiz();
    EXPECT_TRUE(std::holds_alternative<MicQuizStep::NoMicrophones>(model.quizStep().value));
    EXPECT_TRUE(shownTexts(panel).contains(qs(L10n::t(K::micNone, Lang::en))));
    // Cancelling must lead back from the empty quiz to the list, recognised by its auto-detect
    // text.
    model.cancelQuiz();
    EXPECT_TRUE(shownTexts(panel).contains(qs(L10n::t(K::autoDetect, Lang::en))));
}

} // namespace
} // namespace zorvi::app

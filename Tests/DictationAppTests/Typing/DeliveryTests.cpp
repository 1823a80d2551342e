// The dictation engine delivering into real windows through the real
// inserter and frontmost-application reader; audio, service and indicator
// are the core's in-memory twins.
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Dictation/DictationController.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Support/Json.h"
#include "TargetField.h"
#include "Twins/InMemoryAudio.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryMetrics.h"
#include "Twins/InMemoryNetwork.h"
#include "Twins/InMemoryServer.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace zorvi::test {
namespace {

using Signal = ControllerEvent::Signal;
using Toolkit = TargetField::Toolkit;

class Delivery : public testing::Test {
protected:
    Delivery() { audio->confirmStopsAtOnce(true); }

    // One second of speech, from the press of the talk key to its release.
    void dictate()
    {
        controller.handle(Signal::keyDown);
        for (int chunk = 0; chunk < 9; ++chunk) {
            clock += std::chrono::milliseconds(100);
            controller.handle(ControllerEvent::AudioChunk {Bytes(3200, 0x40)});
        }
        clock += std::chrono::milliseconds(100);
        controller.handle(Signal::keyUp);
    }

    void reply(const std::string& text)
    {
        std::string started;
        for (const Json& message : server->messages()) {
            if (message["type"] == "start")
                started = message["id"].get<std::string>();
        }
        ServerMessage::Result result;
        result.id = started;
        result.text = text;
        controller.handle(ControllerEvent::Server {ServerMessage {result}});
    }

    bool showed(NoticeKind kind) const
    {
        const auto& states = indicator->states();
        return std::find(states.begin(), states.end(), IndicatorState::notice(kind)) != states.end();
    }

    // The field has the focus and the window manager names its window the
    // active one: it does so a little after the focus moved, and a dictation
    // started in between would be for the window before.
    static bool frontmost(TargetField& field)
    {
        return field.focused()
            && waitUntil([&] { return FrontmostApp::application().pid == static_cast<pid_t>(field.pid()); });
    }

    // Long enough for every delayed restore to have run.
    static void settle()
    {
        waitUntil([] { return false; }, 1200);
    }

    SystemClipboard clipboard;
    CountingKeys keys;
    std::shared_ptr<TextInserter> inserter = std::make_shared<TextInserter>(clipboard, keys, Diagnostics::silent());
    std::shared_ptr<InMemoryAudio> audio = std::make_shared<InMemoryAudio>();
    std::shared_ptr<InMemoryServer> server = std::make_shared<InMemoryServer>();
    std::shared_ptr<InMemoryIndicator> indicator = std::make_shared<InMemoryIndicator>();
    std::shared_ptr<InMemoryMetrics> metrics = std::make_shared<InMemoryMetrics>();
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    int ids = 0;
    DictationController controller {DictationController::Collaborators {
        .audio = audio,
        .server = server,
        .inserter = inserter,
        .indicator = indicator,
        .frontmost = std::make_shared<FrontmostApp>(),
        .network = std::make_shared<InMemoryNetwork>(),
        .metrics = metrics,
        .now = [this] { return clock; },
        .newId = [this] { return "dictation-" + std::to_string(++ids); },
    }};
};

TEST_F(Delivery, AnotherWindowOfTheSameProgramGetsNothingAndTheTextIsCopied)
{
    TargetField first(Toolkit::qt, {"--title", "first"});
    ASSERT_TRUE(frontmost(first));
    dictate();
    // The user moves to a second window of the same program before the result comes.
    TargetField second(Toolkit::qt, {"--title", "second"});
    ASSERT_TRUE(frontmost(second));
    ASSERT_EQ(FrontmostApp::application().appId, "org.zorvi.TypingTarget");

    reply("meant for the first window");
    EXPECT_TRUE(showed(NoticeKind::copiedAppChanged));
    EXPECT_EQ(keys.pastes(), 0);
    settle();
    EXPECT_EQ(first.text(), "");
    EXPECT_EQ(second.text(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "meant for the first window");

    // Staying in one window types there.
    dictate();
    reply("meant for the second window");
    EXPECT_TRUE(second.waitForText("meant for the second window")) << second.text();
    EXPECT_EQ(first.text(), "");
}

TEST_F(Delivery, ATextThatNeverLandsStaysOnTheClipboardWithTheNotice)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(Toolkit::gtk, {"--drop-pastes"});
    ASSERT_TRUE(frontmost(field));
    dictate();
    reply("words worth keeping");

    EXPECT_TRUE(showed(NoticeKind::copiedPressCmdV));
    ASSERT_EQ(metrics->records().size(), 1u);
    EXPECT_EQ(metrics->records().front().outcome, "copied");
    settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "words worth keeping");
}

// Where the focus can be seen to take no text, nothing is pasted and the text
// waits on the clipboard with the notice: a page with the focus in no field,
// whose browser fetches every paste for it and keeps nothing, and our own
// window, whose field would take our paste from our own clipboard unseen.
TEST_F(Delivery, APageWithTheFocusInNoFieldAndOurOwnWindowGetNothingAndTheTextIsCopied)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField page(Toolkit::qt, {"--page"});
    ASSERT_TRUE(frontmost(page));
    dictate();
    reply("words for no field");

    EXPECT_TRUE(showed(NoticeKind::copiedPressCmdV));
    EXPECT_EQ(keys.pastes(), 0);
    ASSERT_EQ(metrics->records().size(), 1u);
    EXPECT_EQ(metrics->records().front().outcome, "copied");
    settle();
    EXPECT_EQ(page.dropped(), std::vector<std::string> {});
    EXPECT_EQ(OtherClient::readClipboard(), "words for no field");

    QWidget window;
    auto* own = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    own->setFocus();
    ASSERT_TRUE(waitUntil([&] {
        if (!window.isActiveWindow())
            window.activateWindow();
        return own->hasFocus()
            && FrontmostApp::application().pid == static_cast<pid_t>(QCoreApplication::applicationPid());
    }));
    indicator->clear();
    dictate();
    reply("words for our own window");

    EXPECT_TRUE(showed(NoticeKind::copiedPressCmdV));
    EXPECT_EQ(keys.pastes(), 0);
    settle();
    EXPECT_EQ(own->text().toStdString(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "words for our own window");
}

} // namespace
} // namespace zorvi::test

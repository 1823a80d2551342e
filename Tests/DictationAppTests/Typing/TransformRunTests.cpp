#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "Adapters/Service/TransformAdapter.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/LastTextReplacer.h"
#include "Adapters/Typing/SelectionReader.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "CountingKeys.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Theme/Themed.h"
#include "MainPages/Transforms/NaturalTextBox.h"
#include "MainPages/Transforms/ShortcutBox.h"
#include "MainPages/Transforms/TransformEditorView.h"
#include "MainPages/Transforms/TransformsPage.h"
#include "Models/SettingsStoreObject.h"
#include "Models/TransformsPageModel.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Shortcuts/KeyCode.h"
#include "TargetField.h"
#include "Transform/TransformRunner.h"
#include "TransformsPage/TransformsPageState.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryHistory.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/ScriptedKeyTap.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using namespace zorvi::app;

// A custom transform made through the settings store in the stand-in service,
// then run by its shortcut's runner on the selection of a Qt field.
class TransformRun : public testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so the tests can rely on a
    // loaded profile without checking for it again.
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        bool loaded = false;
        object.store().load([&] { loaded = true; });
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
        ASSERT_TRUE(object.store().profile());
    }

    // Runs while the members are being initialised, from the initialiser of `client`, so it may
    // use only members declared above that one.
    std::shared_ptr<ProfileClient> makeClient()
    {
        ProfileClientOptions options;
        options.deviceId = [] { return std::string("device-1234"); };
        options.version = [] { return std::string("1.2.3"); };
        options.timeZone = [] { return std::string("UTC"); };
        return ProfileClient::forLocalServer(server.port(), server.token(), &network, options);
    }

    // The transform's id, made the way the transforms page makes it.
    std::string madeThroughTheStore(const std::string& name)
    {
        // A page state of its own over the store's backend, so no window is needed. The id is read
        // only once the editor reports the save; without one the result is empty, which callers
        // check before they run anything.
        TransformsPageState page {object.store().transformsPageBackend()};
        page.openEditor(std::nullopt);
        page.setName(name);
        page.setPrompt("Say it louder.");
        page.back();
        EXPECT_TRUE(waitUntil([&] { return page.editorStatus() == AutosaveStatus::saved; }));
        return page.editingId().value_or("");
    }

    // Waits until the run in flight has its answer.
    bool finished() const
    {
        // False on a timeout. It is also true at once when no run is in flight, so it does not
        // show that a run took place: the tests check the indicator, the field or the server as
        // well.
        return waitUntil([this] { return !runner.isRunning(); });
    }

    // The order of these members matters: each is built from those above it and destroyed before
    // them. The server and the network manager come first because makeClient() uses both.
    StandInServer server;
    QNetworkAccessManager network;
    std::shared_ptr<ProfileClient> client {makeClient()};
    SettingsStoreObject object {SettingsStore::Collaborators {
        std::make_shared<ProfileServiceAdapter>(client),
        std::make_shared<InMemoryDefaults>(),
        systemNow(),
        [] { return std::string("toast"); },
        SettingsStoreObject::mainThreadSchedule(),
    }};

    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    std::shared_ptr<SelectionReader> selection {std::make_shared<SelectionReader>(inserter)};
    std::shared_ptr<InMemoryIndicator> indicator {std::make_shared<InMemoryIndicator>()};
    // One SelectionReader fills the first two roles, and it works through the same inserter as the
    // replacer, so `keys` counts the pastes of either.
    TransformRunner runner {TransformRunner::Collaborators {
        selection,
        selection,
        std::make_shared<LastTextReplacer>(inserter),
        std::make_shared<InMemoryHistory>(systemNow()),
        std::make_shared<TransformAdapter>(client),
        indicator,
        std::make_shared<FrontmostApp>(),
    }};
};

TEST_F(TransformRun, aCustomTransformReplacesTheSelectionWithTheServicesAnswer)
{
    const std::string id = madeThroughTheStore("Shout");
    ASSERT_FALSE(id.empty());

    // "مرحبا" after "one " (UTF-16 units).
    TargetField field(TargetField::Toolkit::qt, {"--text", "one مرحبا three", "--select", "4", "5"});
    ASSERT_TRUE(field.focused());
    runner.run(TransformsModel::ref(id));
    ASSERT_TRUE(finished());

    // The answer is the transform's name, a colon and the selected text, so "مرحبا" becomes
    // "Shout: مرحبا" while "one " and " three" stay around it.
    EXPECT_TRUE(field.waitForText("one Shout: مرحبا three")) << field.text();
    EXPECT_EQ(indicator->current(), IndicatorState::done(false));
    ASSERT_TRUE(runner.lastChange());
    EXPECT_EQ(runner.lastChange()->before, "مرحبا");
    EXPECT_EQ(runner.lastChange()->applied, "Shout: مرحبا");
    // Exactly one request shows that the run was not sent twice, and it carries the transform's
    // ref.
    const QJsonArray received = server.get(QStringLiteral("/test/rewrite"))[QStringLiteral("received")].toArray();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].toObject()[QStringLiteral("transform")].toString().toStdString(), TransformsModel::ref(id));
}

TEST_F(TransformRun, aFailedTransformLeavesTheSelectionAsItWas)
{
    const std::string id = madeThroughTheStore("Shout");
    // The failure has to be scripted before the run: the one answer listed is a status 500 with an
    // error body.
    server.post(QStringLiteral("/test/rewrite"),
        {{QStringLiteral("answers"),
            QJsonArray {QJsonObject {{QStringLiteral("status"), 500},
                {QStringLiteral("error"), QJsonObject {{QStringLiteral("code"), QStringLiteral("internal")}}}}}}});

    // Start 5, length 5: "keep " takes units 0 to 4, so "these" is selected, units 5 to 9.
    TargetField field(TargetField::Toolkit::qt, {"--text", "keep these words", "--select", "5", "5"});
    ASSERT_TRUE(field.focused());
    runner.run(TransformsModel::ref(id));
    ASSERT_TRUE(finished());

    EXPECT_EQ(indicator->current(), IndicatorState::notice(Notice(NoticeKind::transformServersBusy)));
    EXPECT_FALSE(runner.lastChange());
    // Gives a wrong late paste time to show; read at once, the text could still look untouched.
    settle(500);
    EXPECT_EQ(field.text(), "keep these words");
    // Pasting the same words back would leave the text equal too, so the pastes are counted as
    // well.
    EXPECT_EQ(keys.pastes(), 0);
}

// The whole way a user goes: the transform is made on the transforms page with
// a chord recorded from the key tap, the chord pressed on the desktop runs it
// on the selection, and once the transform is deleted the chord does nothing.
TEST_F(TransformRun, aTransformMadeOnThePageRunsByItsRecordedChordUntilItIsDeleted)
{
    SettingsStore& store = object.store();
    ScriptedKeyTap tap;
    // Work handed to the monitor runs in place instead of being queued, so the checks after the
    // keys can read `ran` and the recording state without waiting.
    HotkeyMonitor monitor {tap, std::make_shared<InjectedKeys>(), [](std::function<void()> work) { work(); }};
    std::vector<std::string> ran;
    monitor.setCallbacks({
        .onHits =
            [&](const std::vector<ShortcutHit>& hits, const std::set<Modifier>&) {
                // Only the down phase counts, so a chord pressed and released runs its transform
                // once; hits that name no transform are passed over.
                for (const ShortcutHit& hit : hits)
                    if (hit.phase == ShortcutPhase::down)
                        if (const auto ref = transformRef(hit.action, hit.customTransformId)) {
                            ran.push_back(*ref);
                            runner.run(*ref);
                        }
            },
        .onInput = [&](const TapInput& input) { store.recordInput(input); },
    });
    // As the application wires them: recording pauses the shortcuts and forwards the keys.
    store.onRecordShortcut = [&](bool recording) {
        // Forwarded keys reach the store through onInput above. When recording ends, the set the
        // store holds at that moment is installed again in place of the empty one.
        monitor.setForwardInputs(recording);
        monitor.install(recording ? ShortcutSet {} : store.shortcuts());
    };
    store.onApplyShortcuts = [&](const ShortcutSet& set) {
        // The store gets the set too, because onRecordShortcut reads it back from there after a
        // recording.
        store.setShortcuts(set);
        monitor.install(set);
    };
    // The hooks above act only on later changes, so the set already loaded is installed by hand.
    monitor.install(store.shortcuts());
    ASSERT_TRUE(monitor.start(TapMode::listenOnly));
    const auto key = [&](int code, KeyChange change) { tap.feed(TapInput {TapInput::Kind::key, code, change}); };

    TransformsPageModel pageModel(object);
    Themed window(ThemeContext {});
    auto* page = new TransformsPage(pageModel);
    window.setContent(page);
    window.resize(1000, 900);
    window.show();
    store.transformsPage().openEditor(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return page->findChild<TransformEditorView*>() != nullptr; }));
    const auto typeInto = [&](const char* name, const char* text) {
        auto* box = page->findChild<NaturalTextBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->focusAt(0);
        box->editor()->insertPlainText(QString::fromUtf8(text));
        settle(50);
    };
    typeInto("name", "Shout");
    typeInto("prompt", "Say it louder.");

    page->findChild<ShortcutBox*>()->box()->click();
    ASSERT_TRUE(store.transformsPage().recording());
    key(KeyCode::leftCtrl, KeyChange::press);
    key(KeyCode::leftShift, KeyChange::press);
    key(KeyCode::l, KeyChange::press);
    key(KeyCode::l, KeyChange::release);
    key(KeyCode::leftShift, KeyChange::release);
    key(KeyCode::leftCtrl, KeyChange::release);
    EXPECT_FALSE(store.transformsPage().recording());
    EXPECT_TRUE(ran.empty()) << "the keys of the recording run nothing";
    ASSERT_TRUE(waitUntil([&] { return store.transformsPage().editorStatus() == AutosaveStatus::saved; }));
    const std::string id = store.transformsPage().editingId().value_or("");
    ASSERT_FALSE(id.empty());
    // The sides of the modifiers are part of the chord: the left Ctrl and left Shift fed above are
    // recorded as the left ones.
    const KeyChord chord {{Modifier::leftControl, Modifier::leftShift}, KeyCode::l, std::nullopt};
    ASSERT_EQ(store.shortcuts().customChord(id), chord);

    TargetField field(TargetField::Toolkit::qt, {"--text", "one مرحبا three", "--select", "4", "5"});
    ASSERT_TRUE(field.focused());
    key(KeyCode::leftCtrl, KeyChange::press);
    key(KeyCode::leftShift, KeyChange::press);
    key(KeyCode::l, KeyChange::press);
    key(KeyCode::l, KeyChange::release);
    key(KeyCode::leftShift, KeyChange::release);
    key(KeyCode::leftCtrl, KeyChange::release);
    // Six key events, three presses and three releases, give exactly one run.
    ASSERT_EQ(ran, std::vector<std::string> {TransformsModel::ref(id)});
    ASSERT_TRUE(finished());
    EXPECT_TRUE(field.waitForText("one Shout: مرحبا three")) << field.text();

    // Auto-apply is pointed at the transform first, so that the deletion has a choice to clear.
    store.transformsPage().chooseAutoApply(TransformsModel::ref(id));
    store.transformsPage().setAutoApply(true);
    ASSERT_TRUE(waitUntil([&] { return store.autoApplyTransform() == TransformsModel::ref(id); }));
    // The transform made above is the only one in the profile, so front() is that one and the list
    // is empty once it is deleted.
    store.transformsPage().openEditor(store.profile()->transforms.front());
    store.transformsPage().deleteTransform();
    ASSERT_TRUE(waitUntil([&] { return store.profile()->transforms.empty(); }));
    EXPECT_FALSE(store.shortcuts().customChord(id));
    EXPECT_EQ(store.autoApplyTransform(), std::nullopt) << "auto-apply reads off without its transform";
    key(KeyCode::leftCtrl, KeyChange::press);
    key(KeyCode::leftShift, KeyChange::press);
    key(KeyCode::l, KeyChange::press);
    key(KeyCode::l, KeyChange::release);
    key(KeyCode::leftShift, KeyChange::release);
    key(KeyCode::leftCtrl, KeyChange::release);
    EXPECT_EQ(ran.size(), 1u) << "the deleted transform's chord does nothing";
    // `ran` is declared after the monitor and so is destroyed before it; stopping here ends the
    // input while everything the callbacks refer to still exists.
    monitor.stop();
}

} // namespace
} // namespace zorvi::test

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
#include "Models/SettingsStoreObject.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "TargetField.h"
#include "Transform/TransformRunner.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryHistory.h"
#include "Twins/InMemoryIndicator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using namespace zorvi::app;

// A custom transform made through the settings store in the stand-in service,
// then run by its shortcut's runner on the selection of a Qt field.
class TransformRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        bool loaded = false;
        object.store().load([&] { loaded = true; });
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
        ASSERT_TRUE(object.store().profile());
    }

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
        return waitUntil([this] { return !runner.isRunning(); }, 15000);
    }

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

    EXPECT_TRUE(field.waitForText("one Shout: مرحبا three")) << field.text();
    EXPECT_EQ(indicator->current(), IndicatorState::done(false));
    ASSERT_TRUE(runner.lastChange());
    EXPECT_EQ(runner.lastChange()->before, "مرحبا");
    EXPECT_EQ(runner.lastChange()->applied, "Shout: مرحبا");
    const QJsonArray received = server.get(QStringLiteral("/test/rewrite"))[QStringLiteral("received")].toArray();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].toObject()[QStringLiteral("transform")].toString().toStdString(), TransformsModel::ref(id));
}

TEST_F(TransformRun, aFailedTransformLeavesTheSelectionAsItWas)
{
    const std::string id = madeThroughTheStore("Shout");
    server.post(QStringLiteral("/test/rewrite"),
        {{QStringLiteral("answers"),
            QJsonArray {QJsonObject {{QStringLiteral("status"), 500},
                {QStringLiteral("error"), QJsonObject {{QStringLiteral("code"), QStringLiteral("internal")}}}}}}});

    TargetField field(TargetField::Toolkit::qt, {"--text", "keep these words", "--select", "5", "5"});
    ASSERT_TRUE(field.focused());
    runner.run(TransformsModel::ref(id));
    ASSERT_TRUE(finished());

    EXPECT_EQ(indicator->current(), IndicatorState::notice(Notice(NoticeKind::transformServersBusy)));
    EXPECT_FALSE(runner.lastChange());
    settle(500);
    EXPECT_EQ(field.text(), "keep these words");
    EXPECT_EQ(keys.pastes(), 0);
}

} // namespace
} // namespace zorvi::test

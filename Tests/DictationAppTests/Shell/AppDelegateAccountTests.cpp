// The account as the running application follows it: browser sign-in with a
// callback handed over by a later start, silent and reported refusals, a
// sign-in over a sign-in, the user's sign-out, the environment switch and
// the onboarding hand-off. The sign-in provider is a loopback server.
#include "HomeHistory/HomeHistoryModel.h"
#include "Shell/AppDelegate.h"

#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/LoopbackHttpServer.h"
#include "Auth/AuthSession.h"
#include "Auth/Base64URL.h"
#include "HistoryStore/HistoryStore.h"
#include "Kit/Controls/PlainButton.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/OnboardingFlow.h"
#include "OnboardingWindow/OnboardingView.h"
#include "OnboardingWindow/OnboardingWindow.h"
#include "PermissionsWindow/PermissionsWindow.h"
#include "Platform/System/AppPaths.h"
#include "Platform/System/LaunchAtLogin.h"
#include "Ports/DeliveredDictation.h"
#include "SettingsStore/MainPage.h"
#include "SignInWindow/SignInWindow.h"
#include "SignInWindow/WelcomeView.h"
#include "Support/Bytes.h"
#include "Support/CapturedDiagnostics.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryKeychain.h"
#include <QTest>

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::waitUntil;

namespace {

const std::pair<std::string, std::string> tokenItem {"com.zorvi.app.auth", "refresh-token@dev.signin.zorvi.app"};

std::string tokensFor(const std::string& email, const std::string& refreshToken = "ref-1")
{
    const std::string idToken = "h." + Base64URL::encode(bytesOf(R"({"email":")" + email + R"("})")) + ".s";
    return R"({"access_token":"acc","expires_in":3600,"refresh_token":")" + refreshToken + R"(","id_token":")" + idToken
        + R"("})";
}

class AppDelegateAccountTest : public testing::Test {
protected:
    AppDelegateAccountTest()
    {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
            m_saved.emplace_back(variable, qgetenv(variable));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        AppPaths::forgetMigration();
        // Onboarding is over unless a test says otherwise.
        defaults->set("onboarding.step", std::string("done"));
    }
    ~AppDelegateAccountTest() override
    {
        delegate.reset();
        for (const auto& [variable, value] : m_saved)
            qputenv(variable, value);
    }

    // The local environment without the built-in server, its provider on loopback.
    Json localWithProvider() const
    {
        return Json {{"ZorviDefaultEnvironment", "local"}, {"DictationNodePath", "__NODE_PATH__"},
            {"ZorviLocalSignInBaseURL", provider.base().toString().toStdString()}};
    }

    void launch(Json bundle, std::function<QUrl(ApiEnvironment)> signInProvider = {})
    {
        delegate = std::make_unique<AppDelegate>(AppDelegate::Setup {
            .defaults = defaults,
            .bundle = BundleInfo(std::move(bundle)),
            .keychain = keychain,
            .launchAtLogin = std::make_shared<LaunchAtLogin>(
                home.filePath(QStringLiteral("config/autostart/zorvi.desktop")), QStringLiteral("/usr/bin/zorvi")),
            .diagnostics = captured.diagnostics(),
            .after
            = [this](Seconds delay, std::function<void()> work) { scheduled.emplace_back(delay, std::move(work)); },
            .openUrl =
                [this](const QUrl& url) {
                    opened.push_back(url);
                    return true;
                },
            .relaunch =
                [this] {
                    ++relaunches;
                    return relaunchWorks;
                },
            .quit = [this] { ++quits; },
            .signInProvider = std::move(signInProvider),
        });
        delegate->applicationWillFinishLaunching();
        delegate->applicationDidFinishLaunching();
    }

    std::string stateOfLastPage() const
    {
        return QUrlQuery(opened.back()).queryItemValue(QStringLiteral("state")).toStdString();
    }

    void callBack(const std::string& query)
    {
        delegate->handleArguments({"/usr/bin/zorvi", "zorvi://auth/callback?" + query});
    }

    bool signedIn() const { return std::holds_alternative<AuthSignedIn>(delegate->session()->state()); }
    // A renewal in flight counts: a refresh token is kept.
    bool notSignedOut() const { return !std::holds_alternative<AuthSignedOut>(delegate->session()->state()); }

    // Opens a page, answers the exchange for `email` and waits for the sign-in to complete.
    void signInAs(const std::string& email, const std::string& refreshToken = "ref-1")
    {
        ASSERT_TRUE(delegate->openSignInPage());
        provider.answer(200, tokensFor(email, refreshToken));
        const std::size_t before = provider.requests().size();
        callBack("code=one-time&state=" + stateOfLastPage());
        ASSERT_TRUE(waitUntil([&] { return provider.requests().size() > before && !delegate->signInPageURL(); }));
        ASSERT_TRUE(waitUntil([&] {
            const auto* in = std::get_if<AuthSignedIn>(&delegate->session()->state());
            return in && in->email == email;
        }));
    }

    std::size_t historyCount() { return delegate->historyStore()->list(std::nullopt, 50, std::nullopt).size(); }

    QTemporaryDir home;
    LoopbackHttpServer provider;
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    std::shared_ptr<InMemoryKeychain> keychain {std::make_shared<InMemoryKeychain>()};
    CapturedDiagnostics captured;
    std::vector<std::pair<Seconds, std::function<void()>>> scheduled;
    std::vector<QUrl> opened;
    int relaunches {0};
    bool relaunchWorks {true};
    int quits {0};
    std::unique_ptr<AppDelegate> delegate;

private:
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace

TEST_F(AppDelegateAccountTest, ACallbackHandedOverByALaterStartSignsIn)
{
    launch(localWithProvider());
    // Signed out: the sign-in window shows; closed at its choice, it leaves nothing pending.
    ASSERT_TRUE(delegate->signInWindow()->isVisible());
    EXPECT_TRUE(opened.empty());
    delegate->signInWindow()->window()->close();
    // The tray's "Sign in" goes to the provider's page in the browser.
    ASSERT_TRUE(delegate->openSignInPage());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(opened[0].port(), provider.base().port());
    EXPECT_EQ(opened[0].path(), QStringLiteral("/oauth/authorize"));
    EXPECT_EQ(delegate->signInPageURL(), opened[0]);
    EXPECT_EQ(delegate->menuAccount(), AppMenuAccount {AppMenuAccount::SignedOut {}});
    EXPECT_TRUE(captured.contains("status: Signed out — sign in to start dictating")
        || captured.contains("status: Hotkey not active"));

    provider.answer(200, tokensFor("sara@example.com"));
    captured.clear();
    callBack("code=one-time&state=" + stateOfLastPage());
    ASSERT_TRUE(waitUntil([&] { return signedIn(); }));

    const auto requests = provider.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/oauth/token");
    EXPECT_NE(requests[0].body.find("code=one-time"), std::string::npos);
    // The refresh token is kept in the keychain for the provider the environment names.
    ASSERT_TRUE(keychain->items.contains(tokenItem));
    EXPECT_EQ(keychain->items.at(tokenItem).data, "ref-1");
    const SettingsStore& store = delegate->settingsStore()->store();
    EXPECT_TRUE(store.signedIn());
    EXPECT_EQ(store.signInEmail(), "sara@example.com");
    EXPECT_EQ(delegate->menuAccount(), AppMenuAccount {AppMenuAccount::SignedIn {"sara@example.com"}});
    EXPECT_FALSE(delegate->signInPageURL());
    EXPECT_TRUE(captured.contains("indicator: signedIn"));
    EXPECT_FALSE(captured.contains("one-time")) << "the code stays out of the log";
    // Signed in after being signed out, the socket connects at once (nothing listens here).
    EXPECT_TRUE(waitUntil([&] { return captured.contains("dictation socket ended"); }, 5000));
}

TEST_F(AppDelegateAccountTest, CallbacksThatAreNotOursChangeNothingAndSayNothing)
{
    launch(localWithProvider());
    ASSERT_TRUE(delegate->openSignInPage());
    const std::optional<QUrl> page = delegate->signInPageURL();
    captured.clear();
    callBack("code=one-time&state=not-the-state");
    callBack("code=one-time");
    delegate->handleArguments({"/usr/bin/zorvi", "zorvi://elsewhere?code=one-time&state=" + stateOfLastPage()});
    test::settle(200);
    // The genuine answer may still come: the sign-in stays pending.
    EXPECT_EQ(delegate->signInPageURL(), page);
    EXPECT_FALSE(captured.contains("indicator:"));

    // After a cancel there is no pending sign-in: the genuine callback is ignored too.
    delegate->cancelSignIn();
    callBack("code=one-time&state=" + stateOfLastPage());
    test::settle(200);
    EXPECT_FALSE(captured.contains("indicator:"));
    EXPECT_TRUE(provider.requests().empty());
    EXPECT_FALSE(signedIn());
    EXPECT_TRUE(keychain->items.empty());
}

TEST_F(AppDelegateAccountTest, ADenialOrAFailedExchangeIsReported)
{
    launch(localWithProvider());
    ASSERT_TRUE(delegate->openSignInPage());
    captured.clear();
    callBack("error=access_denied&state=" + stateOfLastPage());
    EXPECT_TRUE(captured.contains("indicator: signInFailed"));
    EXPECT_FALSE(delegate->signInPageURL());

    // Reopening after a failure starts a new sign-in with a new state.
    const std::string firstState = stateOfLastPage();
    delegate->reopenSignInPage();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(stateOfLastPage(), firstState);

    captured.clear();
    provider.answer(400, R"({"error":"invalid_grant"})");
    callBack("code=one-time&state=" + stateOfLastPage());
    ASSERT_TRUE(waitUntil([&] { return captured.contains("indicator: signInFailed"); }));
    EXPECT_FALSE(signedIn());
    EXPECT_TRUE(keychain->items.empty());
}

TEST_F(AppDelegateAccountTest, SigningInAgainAsTheSameAccountKeepsTheLocalHistory)
{
    defaults->set("localStorage", std::string("store"));
    launch(localWithProvider());
    signInAs("sara@example.com");
    const auto keepStoring = [&] { defaults->set("localStorage", std::string("store")); };
    keepStoring();
    delegate->historyStore()->tick();
    delegate->historyStore()->saveDelivered(DeliveredDictation {.text = "kept in the only copy"});
    ASSERT_EQ(historyCount(), 1u);

    // Again, as the same account (the address may differ in case): the history stays.
    captured.clear();
    signInAs("Sara@Example.com", "ref-2");
    EXPECT_TRUE(captured.contains("sign-in over a signed-in session: same account"));
    keepStoring();
    EXPECT_EQ(historyCount(), 1u);
    EXPECT_EQ(keychain->items.at(tokenItem).data, "ref-2");
    // The signed-in session reconnects although its state did not pass through a sign-out.
    EXPECT_TRUE(delegate->settingsStore()->store().signedIn());

    // Another account: the earlier account's history goes.
    signInAs("omar@example.com", "ref-3");
    keepStoring();
    EXPECT_EQ(historyCount(), 0u);
    EXPECT_EQ(delegate->settingsStore()->store().signInEmail(), "omar@example.com");
}

TEST_F(AppDelegateAccountTest, TheUserSignOutResetsTheAccountAndClosesTheSocket)
{
    launch(localWithProvider());
    signInAs("sara@example.com");
    defaults->set("autoLearn", true);
    ASSERT_NE(delegate->homeHistory(), nullptr);
    delegate->homeHistory()->setQuery("hello");
    captured.clear();
    scheduled.clear();
    delegate->signOutAfterHistoryDeletes();
    // No deletion was waiting: the sign-out happens at once; the 3 s limit finds nothing left.
    EXPECT_FALSE(signedIn());
    // The home page's history list starts empty for whoever signs in next.
    EXPECT_EQ(delegate->homeHistory()->query(), "");
    const auto limit
        = std::find_if(scheduled.begin(), scheduled.end(), [](const auto& item) { return item.first == Seconds(3.0); });
    ASSERT_NE(limit, scheduled.end());
    limit->second();
    EXPECT_TRUE(keychain->items.empty());
    EXPECT_FALSE(delegate->settingsStore()->store().signedIn());
    EXPECT_EQ(defaults->boolean("autoLearn"), std::nullopt);
    EXPECT_EQ(delegate->menuAccount(), AppMenuAccount {AppMenuAccount::SignedOut {}});
    EXPECT_TRUE(captured.contains("status: Signed out — sign in to start dictating")
        || captured.contains("status: Hotkey not active"));
    int menuRows = 0;
    for (const std::string& text : captured.texts())
        menuRows += text == "menu: account signed out" ? 1 : 0;
    EXPECT_EQ(menuRows, 1);
}

TEST_F(AppDelegateAccountTest, SwitchingToAnEnvironmentOfTheSameProviderKeepsTheSignIn)
{
    // Local and staging share one provider here, production has another; all on loopback.
    LoopbackHttpServer productionProvider;
    keychain->items[tokenItem] = KeychainItem {"stored-refresh", "dev.signin.zorvi.app"};
    launch(localWithProvider(), [&](ApiEnvironment env) {
        return env == ApiEnvironment::production ? productionProvider.base() : provider.base();
    });
    ASSERT_TRUE(notSignedOut());

    delegate->chooseServer(ApiEnvironment::local);
    EXPECT_EQ(relaunches, 0);

    delegate->chooseServer(ApiEnvironment::staging);
    EXPECT_TRUE(notSignedOut());
    EXPECT_TRUE(keychain->items.contains(tokenItem));
    EXPECT_EQ(defaults->string("apiEnvironment"), "staging");
    EXPECT_TRUE(captured.contains("server environment changed to staging, relaunching"));
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(quits, 1);

    // Production's provider is another: signed out before the choice is saved.
    relaunchWorks = false;
    delegate->chooseServer(ApiEnvironment::production);
    EXPECT_FALSE(notSignedOut());
    EXPECT_TRUE(keychain->items.empty());
    EXPECT_EQ(defaults->string("apiEnvironment"), "production");
    // The shell could not start: the process stays and says what to do.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(captured.contains("status: Server: Production — quit and start the app again."));
    EXPECT_TRUE(productionProvider.requests().empty());
}

TEST_F(AppDelegateAccountTest, OnboardingContinuesAfterTheSignInAndEndsInTheMainWindow)
{
    defaults->set("onboarding.step", std::string("welcome"));
    launch(localWithProvider());
    ASSERT_NE(delegate->onboardingFlow(), nullptr);
    EXPECT_EQ(delegate->onboardingFlow()->current(), OnboardingStep::welcome);
    EXPECT_TRUE(captured.contains("window: sign-in window requested"));
    EXPECT_FALSE(captured.contains("window: onboarding window requested"));

    // A first run turns launch at login on, once.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("config/autostart/zorvi.desktop"))));

    signInAs("sara@example.com");
    // The sign-in window says who signed in; onboarding goes on once the user leaves it.
    EXPECT_EQ(delegate->onboardingFlow()->current(), OnboardingStep::welcome);
    EXPECT_FALSE(captured.contains("window: onboarding window requested"));
    QTest::keyClick(delegate->signInWindow()->view(), Qt::Key_Return);
    EXPECT_EQ(delegate->onboardingFlow()->current(), OnboardingStep::permissions);
    EXPECT_TRUE(captured.contains("window: onboarding window requested"));
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    EXPECT_TRUE(delegate->onboardingWindow()->isVisible());
    EXPECT_NE(delegate->onboardingWindow()->view()->setupView(), nullptr) << "the wizard's permission step";

    captured.clear();
    for (int step = 0; step < 20 && !delegate->onboardingFlow()->isFinished(); ++step) {
        if (delegate->onboardingFlow()->canSkip())
            delegate->onboardingFlow()->skip();
        else
            delegate->onboardingFlow()->next();
    }
    ASSERT_TRUE(delegate->onboardingFlow()->isFinished());
    EXPECT_TRUE(delegate->onboardingFinished());
    EXPECT_TRUE(captured.contains("window: main window requested"));
    EXPECT_FALSE(delegate->onboardingWindow()->isVisible());
    EXPECT_EQ(delegate->settingsStore()->store().page(), MainPage::home);

    // A replay while signed in resumes at the permissions step.
    captured.clear();
    delegate->replaySetup();
    EXPECT_FALSE(delegate->onboardingFinished());
    EXPECT_EQ(delegate->onboardingFlow()->current(), OnboardingStep::permissions);
    EXPECT_EQ(defaults->string("onboarding.step"), "permissions");
    EXPECT_TRUE(captured.contains("window: onboarding window requested"));
}

TEST_F(AppDelegateAccountTest, TheSignInWindowSignsInThroughTheBrowserAndClosesWhenTheUserContinues)
{
    launch(localWithProvider());
    SignInWindow& window = *delegate->signInWindow();
    ASSERT_TRUE(window.isVisible()) << "signed out at launch, without the built-in server";
    EXPECT_TRUE(opened.empty()) << "the browser waits for the user's choice";

    provider.answer(200, "{}");
    QTest::mouseClick(window.view()->methodButtons().back(), Qt::LeftButton);
    // The provider answers the reachability check: the page opens, the window waits.
    ASSERT_TRUE(waitUntil([&] { return window.flow().step == WelcomeStep::waiting(); }));
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front().path(), QStringLiteral("/oauth/authorize"));
    EXPECT_TRUE(window.watchingExpiry());

    provider.answer(200, tokensFor("sara@example.com"));
    callBack("code=one-time&state=" + stateOfLastPage());
    ASSERT_TRUE(waitUntil([&] { return window.flow().step == WelcomeStep::signedIn("sara@example.com"); }));
    EXPECT_TRUE(signedIn());
    EXPECT_FALSE(captured.contains("indicator: signedIn")) << "the window says it; no notice";

    captured.clear();
    QTest::keyClick(window.view(), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.flow().step, WelcomeStep::welcome());
    // Onboarding is over: what is missing on this desktop is asked for next.
    EXPECT_TRUE(captured.contains("window: permissions window requested"));
    EXPECT_TRUE(delegate->permissionsWindow()->isVisible());
}

TEST_F(AppDelegateAccountTest, ClosingTheSignInWindowWhileWaitingLeavesTheBrowserSignInToFinish)
{
    launch(localWithProvider());
    SignInWindow& window = *delegate->signInWindow();
    provider.answer(200, "{}");
    QTest::mouseClick(window.view()->methodButtons().back(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window.flow().step == WelcomeStep::waiting(); }));
    const std::optional<QUrl> page = delegate->signInPageURL();
    ASSERT_TRUE(page);

    window.window()->close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.flow().step, WelcomeStep::welcome());
    EXPECT_FALSE(window.watchingExpiry());
    // The page the user has open in the browser is still the pending one.
    EXPECT_EQ(delegate->signInPageURL(), page);

    provider.answer(200, tokensFor("sara@example.com"));
    captured.clear();
    callBack("code=one-time&state=" + stateOfLastPage());
    ASSERT_TRUE(waitUntil([&] { return signedIn(); }));
    // With the window closed, the sign-in is told by a notice; the window stays closed.
    EXPECT_TRUE(captured.contains("indicator: signedIn"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.flow().step, WelcomeStep::welcome());
}

TEST_F(AppDelegateAccountTest, AfterOnboardingClosingTheSignInWindowAsksForMissingPermissions)
{
    launch(localWithProvider());
    // Onboarding finished earlier: launch at login is left as it was.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("config/autostart/zorvi.desktop"))));
    captured.clear();
    // No microphone and no accessibility bus where these tests run.
    delegate->signInWindowClosed();
    EXPECT_TRUE(captured.contains("window: permissions window requested"));
    EXPECT_FALSE(captured.contains("window: onboarding window requested"));
}

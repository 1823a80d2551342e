// Browser sign-in through the real `zorvi` program on a private desktop with
// a keyring: signed out, the application shows its sign-in window; a press of
// "Continue with email" (through the accessibility bus, as assistive
// technology would) opens the provider's page in the "browser" (a stand-in
// `xdg-open` that writes the address down), a second
// `zorvi zorvi://auth/callback?...` hands the redirect over and ends, and the
// first signs in against the stand-in service, which is also the sign-in
// provider here: the window says who is signed in and closes on Continue, the
// refresh token lands in the keyring and the dictation socket connects with
// the issued access token.
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "AudioModule.h"
#include "Auth/KeychainTokenStore.h"
#include "Auth/StoredSignIn.h"
#include "Platform/Keyring/SecretServiceKeychain.h"
#include "Platform/System/AppLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <atspi/atspi.h>
#include <unistd.h>

using namespace zorvi;
using zorvi::test::waitUntil;
using zorvi::test::waitUntilCheckingEvery;

namespace {

// The local environment's fixed service port; the test runs in a network of its own.
constexpr int servicePort = 8787;
const std::string serviceToken = test::StandInServer::makeToken('s');

void writeFile(const QString& path, const QByteArray& contents, QFile::Permissions permissions = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
    file.close();
    if (permissions.toInt() != 0)
        file.setPermissions(permissions);
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stand-in on the local environment's port, also serving the sign-in provider's endpoints.
class ServiceAndProvider {
public:
    ServiceAndProvider()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DICTATION_PORT"), QString::number(servicePort));
        environment.insert(QStringLiteral("DICTATION_TOKEN"), QString::fromStdString(serviceToken));
        environment.insert(QStringLiteral("DICTATION_SIGN_IN_EMAIL"), QStringLiteral("sara@example.com"));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(test::StandInServer::sourceDir());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(test::StandInServer::nodePath(), {QStringLiteral("server.mjs")});
        waitUntil([&] {
            m_output += m_process.readAll();
            return m_output.contains("listening on") || m_process.state() == QProcess::NotRunning;
        });
    }
    ~ServiceAndProvider()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool listening() const { return m_output.contains("listening on"); }
    std::string output() const { return m_output.toStdString(); }
    QJsonObject get(const QString& path) const
    {
        return test::StandInServer::request(servicePort, serviceToken, "GET", path, {});
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// A copy of the program beside bundle keys of its own: the local environment
// without the built-in server, its sign-in provider on this machine.
class SignInBuild {
public:
    SignInBuild()
        : m_dir(QFileInfo(QStringLiteral(ZORVI_EXECUTABLE)).dir().filePath(QStringLiteral("sign-in-test-XXXXXX")))
    {
        // The program and the libraries it loads from beside itself: hard
        // links where the build tree allows them, else copies.
        const QDir built = QFileInfo(QStringLiteral(ZORVI_EXECUTABLE)).dir();
        for (const QString& name : {QStringLiteral("zorvi"), QString::fromLatin1(app::AppLibrary::fileName),
                 QString::fromLatin1(AudioModule::fileName)}) {
            const QString from = built.filePath(name);
            const QString to = m_dir.filePath(name);
            if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
                QFile::copy(from, to);
        }
        writeFile(m_dir.filePath(QStringLiteral("Info.json")),
            QStringLiteral(R"({"ZorviIdentifier": "com.zorvi.app", "ZorviVersion": "0.0.1",
                "ZorviDefaultEnvironment": "local", "DictationNodePath": "__NODE_PATH__",
                "ZorviLocalSignInBaseURL": "http://127.0.0.1:%1"})")
                .arg(servicePort)
                .toUtf8());
        // The browser: writes down each address it is asked to open.
        QDir().mkpath(m_dir.filePath(QStringLiteral("bin")));
        writeFile(m_dir.filePath(QStringLiteral("bin/xdg-open")),
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(browserLog()).toUtf8(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString executable() const { return m_dir.filePath(QStringLiteral("zorvi")); }
    QString browserLog() const { return m_dir.filePath(QStringLiteral("opened.txt")); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"),
            m_dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        return environment;
    }
    std::vector<QUrl> opened() const
    {
        std::vector<QUrl> pages;
        for (const QByteArray& line : fileContents(browserLog()).split('\n')) {
            if (!line.isEmpty())
                pages.emplace_back(QString::fromUtf8(line));
        }
        return pages;
    }

private:
    QTemporaryDir m_dir;
};

// The buttons of a running application, as the accessibility bus shows them.
class AccessibleApp {
public:
    explicit AccessibleApp(std::string name)
        : m_name(std::move(name))
    {
        atspi_init();
    }

    // Presses the button of that name in any showing window of the application; false when there is none.
    bool press(const std::string& button)
    {
        AtspiAccessible* found = find(button);
        if (!found)
            return false;
        AtspiAction* action = atspi_accessible_get_action_iface(found);
        const bool pressed = action && atspi_action_do_action(action, 0, nullptr);
        if (action)
            g_object_unref(action);
        g_object_unref(found);
        return pressed;
    }
    bool shows(const std::string& button)
    {
        AtspiAccessible* found = find(button);
        if (found)
            g_object_unref(found);
        return found != nullptr;
    }

private:
    AtspiAccessible* find(const std::string& button)
    {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        AtspiAccessible* result = nullptr;
        const int apps = atspi_accessible_get_child_count(desktop, nullptr);
        for (int index = 0; index < apps && !result; ++index) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, index, nullptr);
            if (!app)
                continue;
            gchar* name = atspi_accessible_get_name(app, nullptr);
            if (name && m_name == name)
                result = search(app, button, 0);
            g_free(name);
            g_object_unref(app);
        }
        g_object_unref(desktop);
        return result;
    }
    // Showing buttons only: a closed window's views stay in the tree.
    static AtspiAccessible* search(AtspiAccessible* node, const std::string& button, int depth)
    {
        if (depth > 40)
            return nullptr;
        AtspiStateSet* states = atspi_accessible_get_state_set(node);
        const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        if (states)
            g_object_unref(states);
        if (depth > 0 && !showing)
            return nullptr;
        if (atspi_accessible_get_role(node, nullptr) == ATSPI_ROLE_PUSH_BUTTON) {
            gchar* name = atspi_accessible_get_name(node, nullptr);
            const bool match = name && button == name;
            g_free(name);
            if (match)
                return static_cast<AtspiAccessible*>(g_object_ref(node));
        }
        const int children = atspi_accessible_get_child_count(node, nullptr);
        for (int index = 0; index < children; ++index) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(node, index, nullptr);
            if (!child)
                continue;
            AtspiAccessible* found = search(child, button, depth + 1);
            g_object_unref(child);
            if (found)
                return found;
        }
        return nullptr;
    }

    std::string m_name;
};

} // namespace

TEST(AppSignIn, ACallbackHandedOverByASecondStartSignsTheFirstIn)
{
    ServiceAndProvider service;
    ASSERT_TRUE(service.listening()) << service.output();
    SignInBuild build;

    QProcess app;
    QByteArray output;
    app.setProcessEnvironment(build.environment());
    app.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&app, &QProcess::readyRead, [&] { output += app.readAll(); });
    app.start(build.executable(), {});
    // Every wait below that a new process stands in (the program, the
    // browser, the second start) is long: a loaded machine can keep a fresh
    // process off the processor for half a minute.
    ASSERT_TRUE(app.waitForStarted(60000));
    const auto logged = [&](const char* line) { return output.contains(line); };

    // Signed out: the sign-in window offers the methods; the browser waits for the user's choice.
    // A look through the accessibility tree is a call to the program per node: a few a second
    // leave the processor to the program that is starting.
    AccessibleApp zorvi("Zorvi");
    ASSERT_TRUE(waitUntilCheckingEvery(250, [&] { return zorvi.shows("Continue with email"); }))
        << output.toStdString();
    EXPECT_TRUE(waitUntil([&] { return logged("window: sign-in window requested"); })) << output.toStdString();
    EXPECT_TRUE(build.opened().empty());
    ASSERT_TRUE(zorvi.press("Continue with email"));
    // The provider answers its reachability check: the page opens in the
    // browser, a process that the toolkit starts in a session of its own.
    ASSERT_TRUE(waitUntil([&] { return !build.opened().empty(); })) << output.toStdString();
    EXPECT_TRUE(logged("server environment: local bundled=false"));
    const QUrl page = build.opened().front();
    EXPECT_EQ(page.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(page.port(), servicePort);
    EXPECT_EQ(page.path(), QStringLiteral("/oauth/authorize"));
    const QString state = QUrlQuery(page).queryItemValue(QStringLiteral("state"));
    ASSERT_FALSE(state.isEmpty());
    EXPECT_FALSE(logged("dictation socket: ready"));

    // The browser's redirect starts a second `zorvi`, which hands it over and ends.
    QProcess second;
    second.setProcessEnvironment(build.environment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(ZORVI_EXECUTABLE),
        {QStringLiteral("zorvi://auth/callback?code=one-time-code&state=%1").arg(state)});
    ASSERT_TRUE(second.waitForFinished(60000));
    const std::string secondSaid = second.readAll().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << secondSaid;
    EXPECT_EQ(second.exitCode(), 0) << secondSaid;

    ASSERT_TRUE(waitUntil([&] { return logged("sign-in: tokens received"); })) << output.toStdString();
    EXPECT_TRUE(waitUntil([&] { return logged("dictation socket: ready"); })) << output.toStdString();
    EXPECT_TRUE(logged("url handler: received zorvi://auth/callback"));
    // The window says who signed in, in place of a notice, and closes on Continue.
    ASSERT_TRUE(waitUntilCheckingEvery(250, [&] { return zorvi.shows("Continue"); })) << output.toStdString();
    EXPECT_FALSE(logged("indicator: signedIn"));
    ASSERT_TRUE(zorvi.press("Continue"));
    EXPECT_TRUE(waitUntil([&] { return logged("window: sign-in window closed"); })) << output.toStdString();
    // A first run goes on in the onboarding wizard.
    EXPECT_TRUE(waitUntil([&] { return logged("window: onboarding window requested"); })) << output.toStdString();
    EXPECT_FALSE(logged("one-time-code")) << "the code stays out of the log";

    // The provider saw the code with the verifier of the page's challenge.
    const QJsonArray requests
        = service.get(QStringLiteral("/test/sign-ins")).value(QStringLiteral("requests")).toArray();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject exchange = requests[0].toObject();
    EXPECT_EQ(exchange.value(QStringLiteral("grant_type")).toString(), QStringLiteral("authorization_code"));
    EXPECT_EQ(exchange.value(QStringLiteral("code")).toString(), QStringLiteral("one-time-code"));
    EXPECT_EQ(exchange.value(QStringLiteral("redirect_uri")).toString(), QStringLiteral("zorvi://auth/callback"));
    EXPECT_EQ(exchange.value(QStringLiteral("code_verifier")).toString().size(), 43);

    // The refresh token is in this desktop's keyring.
    app::SecretServiceKeychain keychain;
    const KeychainRead stored = keychain.copy(
        KeychainTokenStore::serviceName("com.zorvi.app"), StoredSignIn::keychainAccount(ApiEnvironment::local));
    ASSERT_EQ(stored.status.kind, KeychainStatus::Kind::success) << stored.status.code;
    ASSERT_TRUE(stored.item.has_value());
    EXPECT_TRUE(QString::fromStdString(stored.item->data).startsWith(QStringLiteral("refresh-")));

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 0) << output.toStdString();
}

/*
 * Sets up a REST client, the loopback service it talks to, and the fake tokens and network manager
 * it uses, fresh for each test. Tests call the ready-made client, or build another with makeClient
 * when they need a different base address or options. A call that should fail goes through
 * errorOf, which runs the task to its end and hands back the error case for comparison. Diagnostic
 * lines from every client built here collect in one shared list.
 */
#pragma once

#include "Profile/ProfileAPIError.h"
#include "Adapters/Service/ProfileClient.h"
#include "AppTestSupport/AwaitTask.h"
#include "AppTestSupport/FakeTokens.h"
#include "AppTestSupport/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zorvi::test {

// A REST client talking to a fake service on loopback, with a scripted token
// source and fixed identifying headers.
class RestClientFixture : public ::testing::Test {
protected:
    std::shared_ptr<app::ProfileClient> makeClient(const QUrl& base, app::ProfileClientOptions options = {})
    {
        // These four fields are overwritten whatever the caller passed in; the other options go
        // through as given.
        options.deviceId = [] { return std::string("device-1234"); };
        options.version = [] { return std::string("1.2.3"); };
        options.timeZone = [] { return std::string("Asia/Dubai"); };
        options.diagnostics = Diagnostics([this](DiagnosticLevel, std::string_view line) { logs.emplace_back(line); });
        return std::make_shared<app::ProfileClient>(base, tokens, &network, options);
    }

    // The case of the ProfileAPIError the call ends with.
    template <typename T> ProfileAPIError::Case errorOf(QCoro::Task<T> task)
    {
        try {
            awaitTask(std::move(task));
        } catch (const ProfileAPIError& error) {
            return error.value();
        }
        // ADD_FAILURE doesn't leave the function, so a value must still be returned; the test is
        // already marked as failed by then. An exception of another type passes through uncaught.
        ADD_FAILURE() << "the call did not throw a ProfileAPIError";
        return ProfileAPIError::NotFound {};
    }

    static std::string profileJson(std::int64_t revision) { return profile(revision).toJson().dump(); }

    static ProfileView profile(std::int64_t revision)
    {
        ProfileView view;
        view.revision = revision;
        return view;
    }

    // A loopback port with nothing listening on it.
    static QUrl deadBase()
    {
        int port = 0;
        {
            // The inner scope ends the server before the address is used, so the port number
            // outlives its listener.
            app::LoopbackHttpServer closed;
            port = closed.port();
        }
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    }

    app::LoopbackHttpServer service;
    std::shared_ptr<FakeTokens> tokens {std::make_shared<FakeTokens>()};
    QNetworkAccessManager network;
    std::vector<std::string> logs;
    // Declared last because makeClient uses the service, the tokens and the network, which must
    // already be constructed; the client is also released before them.
    std::shared_ptr<app::ProfileClient> client {makeClient(service.base())};
};

} // namespace zorvi::test

#include "Adapters/Service/ClientVersion.h"
#include "Platform/System/BundleInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi::app {
namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& contents)
{
    const QString path = dir.filePath(QStringLiteral("Info.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return path;
}

TEST(BundleInfoTests, TheBuildWritesTheKeysTheApplicationReads)
{
    const BundleInfo& info = BundleInfo::main();
    EXPECT_EQ(info.bundleIdentifier(), "com.zorvi.app");
    EXPECT_TRUE(info.shortVersion().has_value());
    EXPECT_TRUE(info.string(BundleInfo::nodePathKey).has_value());
    EXPECT_TRUE(info.string(BundleInfo::defaultEnvironmentKey).has_value());
    EXPECT_EQ(ClientVersion::value(), *info.shortVersion());
}

TEST(BundleInfoTests, MissingOrMalformedBundlesFallBack)
{
    QTemporaryDir dir;
    for (const QByteArray& contents : {QByteArray("not json"), QByteArray("[1, 2]"), QByteArray("{}")}) {
        const BundleInfo info = BundleInfo::fromFile(writeFile(dir, contents));
        EXPECT_EQ(info.bundleIdentifier(), "com.zorvi.app");
        EXPECT_EQ(info.defaultEnvironment(), ApiEnvironment::production);
        EXPECT_EQ(ClientVersion::from(info), "dev");
    }
    EXPECT_EQ(BundleInfo::fromFile(dir.filePath(QStringLiteral("absent.json"))).bundleIdentifier(), "com.zorvi.app");
}

TEST(BundleInfoTests, DefaultEnvironmentAcceptsOnlyTheExactNames)
{
    struct Case {
        Json value;
        ApiEnvironment expected;
    };
    const Case cases[] = {
        {"local", ApiEnvironment::local},
        {"staging", ApiEnvironment::staging},
        {"production", ApiEnvironment::production},
        {"Staging", ApiEnvironment::production},
        {3, ApiEnvironment::production},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BundleInfo(Json {{"ZorviDefaultEnvironment", c.value}}).defaultEnvironment(), c.expected);
}

TEST(BundleInfoTests, NonStringValuesAreAbsent)
{
    const BundleInfo info(Json {{"ZorviVersion", 12}, {"ZorviIdentifier", "com.example.other"}});
    EXPECT_EQ(ClientVersion::from(info), "dev");
    EXPECT_EQ(info.bundleIdentifier(), "com.example.other");
}

TEST(BundleInfoTests, TheLocalSignInProviderIsHttpsOrOnThisMachine)
{
    const auto base = [](const char* value) {
        return BundleInfo(Json {{BundleInfo::localSignInBaseKey, value}}).localSignInBase();
    };
    EXPECT_EQ(base("http://127.0.0.1:8787"), QStringLiteral("http://127.0.0.1:8787"));
    EXPECT_EQ(base("http://localhost:9000/auth"), QStringLiteral("http://localhost:9000/auth"));
    EXPECT_EQ(base("http://[::1]:9000"), QStringLiteral("http://[::1]:9000"));
    EXPECT_EQ(base("https://signin.example.org"), QStringLiteral("https://signin.example.org"));
    // Codes must not cross a network in the clear.
    EXPECT_EQ(base("http://192.168.1.5:8787"), std::nullopt);
    EXPECT_EQ(base("http://127.0.0.1.example.org"), std::nullopt);
    EXPECT_EQ(base("ftp://127.0.0.1"), std::nullopt);
    EXPECT_EQ(base("https://user:secret@signin.example.org"), std::nullopt);
    EXPECT_EQ(base(""), std::nullopt);
    EXPECT_EQ(BundleInfo().localSignInBase(), std::nullopt);
}

} // namespace
} // namespace zorvi::app

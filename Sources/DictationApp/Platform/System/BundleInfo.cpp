/*
 * Loads a small JSON object once per process and answers questions about its string values.
 * `main()` takes its path from `mainPath()` and loads it through `fromFile()`; the accessors then
 * all read through `string()`. A missing file, text that does not parse and an absent key
 * therefore all reach an accessor as the same empty result, and each decides what that means.
 */
#include "Platform/System/BundleInfo.h"

#include "QtSupport/LocalFile.h"
#include "QtSupport/QtBytes.h"
#include "Support/JsonField.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace zorvi::app {

BundleInfo::BundleInfo(Json keys)
{
    if (keys.is_object())
        m_keys = std::move(keys);
}

BundleInfo BundleInfo::fromFile(const QString& path)
{
    // The bundle keys are a few hundred bytes.
    constexpr std::size_t largest = 1 << 20;
    const std::optional<QByteArray> bytes = LocalFile::read(path, largest);
    if (!bytes)
        return {};
    auto keys = parseJson(textOf(*bytes));
    return keys ? BundleInfo(std::move(*keys)) : BundleInfo();
}

QString BundleInfo::mainPath()
{
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Info.json"));
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QStringLiteral(ZORVI_INFO_JSON_PATH);
}

const BundleInfo& BundleInfo::main()
{
    // The path is settled by the first call too: made before the QCoreApplication exists, it fixes
    // the build tree's file for the whole process.
    static const BundleInfo info = fromFile(mainPath());
    return info;
}

std::optional<std::string> BundleInfo::string(std::string_view key) const
{
    return JsonField::string(m_keys, key);
}

std::string BundleInfo::bundleIdentifier() const
{
    auto identifier = string(identifierKey);
    return identifier && !identifier->empty() ? *identifier : std::string(fixedIdentifier);
}

std::optional<std::string> BundleInfo::shortVersion() const
{
    return string(versionKey);
}

ApiEnvironment BundleInfo::defaultEnvironment() const
{
    auto raw = string(defaultEnvironmentKey);
    // An empty optional equals no text, so an absent key falls through to production; the
    // comparison is exact, so "Local" does too.
    if (raw == "local")
        return ApiEnvironment::local;
    if (raw == "staging")
        return ApiEnvironment::staging;
    return ApiEnvironment::production;
}

std::optional<QString> BundleInfo::localSignInBase() const
{
    const auto value = string(localSignInBaseKey);
    if (!value || value->empty())
        return std::nullopt;
    const QUrl url(QString::fromStdString(*value), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    if (url.scheme() == QStringLiteral("https"))
        return url.toString();
    // Codes and tokens travel in the clear over plain HTTP: only on this machine.
    const QHostAddress host(url.host());
    // "localhost" is compared as text because QHostAddress parses only numeric addresses and does
    // not look names up.
    if (url.scheme() == QStringLiteral("http") && (url.host() == QStringLiteral("localhost") || host.isLoopback()))
        return url.toString();
    return std::nullopt;
}

} // namespace zorvi::app

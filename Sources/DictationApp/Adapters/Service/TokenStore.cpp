#include "Adapters/Service/TokenStore.h"

#include "Platform/System/AppPaths.h"
#include "Service/ServerSupervisorPolicy.h"
#include "Support/AtomicFile.h"
#include "Support/FileContents.h"
#include "Text/Unicode.h"

#include <QDir>
#include <QFile>
#include <array>
#include <cstdio>
#include <filesystem>
#include <openssl/rand.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvi::app::TokenStore {

namespace {

// A token is 64 characters; a file far longer holds none.
constexpr std::size_t maxStoredBytes = 4096;

std::string freshToken()
{
    std::array<unsigned char, 32> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // OpenSSL's generator failing is near impossible; the OS one stands in.
        std::random_device device;
        for (auto& byte : bytes)
            byte = static_cast<unsigned char>(device());
    }
    std::string token;
    for (const unsigned char byte : bytes) {
        std::array<char, 3> hex {};
        std::snprintf(hex.data(), hex.size(), "%02x", byte);
        token += hex.data();
    }
    return token;
}

// Private from its first byte, and a half-written file never replaces a good
// one. A token path that is itself a link is left alone: the write must not
// land where the link points.
void writePrivately(const QString& path, const std::string& token)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat existing { };
    if (::lstat(target.constData(), &existing) == 0 && S_ISLNK(existing.st_mode))
        return;
    AtomicFile::replace(std::filesystem::path(target.toStdString()), token);
}

// Only a regular file is read: a link planted as the token could hand us a
// token of someone else's choosing, and a pipe or device would hang the start.
std::optional<std::string> readStored(const QString& path)
{
    const FileContents::RegularFile stored = FileContents::readRegular(
        std::filesystem::path(QFile::encodeName(path).toStdString()), maxStoredBytes, FileContents::FinalLink::refuse);
    if (stored.status != FileContents::RegularFile::Status::read)
        return std::nullopt;
    return Unicode::trimWhitespaceAndNewlines(stored.bytes);
}

} // namespace

std::string loadOrCreate(const QString& supportDir)
{
    const QString path = QDir(supportDir).filePath(QStringLiteral("server-token"));
    // Temporaries of a write a killed process never finished.
    AtomicFile::removeLeftovers(std::filesystem::path(QFile::encodeName(path).toStdString()));
    if (auto stored = readStored(path); stored && ServerSupervisorPolicy::isValidToken(*stored))
        return *stored;
    std::string token = freshToken();
    writePrivately(path, token);
    return token;
}

std::string loadOrCreate()
{
    return loadOrCreate(AppPaths::supportDir());
}

} // namespace zorvi::app::TokenStore

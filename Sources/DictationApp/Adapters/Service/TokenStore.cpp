#include "Adapters/Service/TokenStore.h"

#include "Platform/AppPaths.h"
#include "Service/ServerSupervisorPolicy.h"
#include "Support/AtomicFile.h"
#include "QtSupport/QtBytes.h"
#include "Text/Unicode.h"

#include <QDir>
#include <QFile>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <openssl/rand.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvi::app::TokenStore {

namespace {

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
// token of someone else's choosing.
std::optional<std::string> readStored(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return Unicode::trimWhitespaceAndNewlines(textOf(file.readAll()));
}

} // namespace

std::string loadOrCreate(const QString& supportDir)
{
    const QString path = QDir(supportDir).filePath(QStringLiteral("server-token"));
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

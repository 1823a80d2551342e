#include "Service/TokenStore.h"

#include "Platform/AppPaths.h"
#include "Service/ServerSupervisorPolicy.h"
#include "Support/QtBytes.h"
#include "Text/Unicode.h"

#include <QDir>
#include <QFile>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <openssl/rand.h>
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

// Written to a private temporary file first, so the token is never readable by
// others, not even for a moment, and a half-written file never replaces a good one.
void writePrivately(const QString& path, const std::string& token)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool written = ::fchmod(fd, 0600) == 0
        && ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), target.constData()) != 0)
        ::unlink(temporary.constData());
}

} // namespace

std::string loadOrCreate(const QString& supportDir)
{
    const QString path = QDir(supportDir).filePath(QStringLiteral("server-token"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const std::string stored = Unicode::trimWhitespaceAndNewlines(textOf(bytes));
        if (ServerSupervisorPolicy::isValidToken(stored))
            return stored;
    }
    std::string token = freshToken();
    writePrivately(path, token);
    return token;
}

std::string loadOrCreate()
{
    return loadOrCreate(AppPaths::supportDir());
}

} // namespace zorvi::app::TokenStore

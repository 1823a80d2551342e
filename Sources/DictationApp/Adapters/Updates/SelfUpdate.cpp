/*
 * Fetches a signed feed, downloads and checks the archive it names, unpacks that into a staging
 * folder, and later installs it and relaunches. The steps are a chain of Qt callbacks: `check`,
 * `feedArrived`, `download`, `unpack`. Once the feed is requested, each way out of the chain goes
 * through `finish`, which clears `m_busy`. Success leaves `m_staged` set, which holds off further
 * checks unless the install fails. The install runs when the listener calls back or at quit, and
 * `putInPlace` does its work once for both.
 */
#include "Adapters/Updates/SelfUpdate.h"

#include "Support/PrivateFolder.h"
#include "Updates/ArchiveCheck.h"
#include "Updates/FeedAddress.h"
#include "Updates/UpdateCheck.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

#include <algorithm>

namespace zorvi::app {

namespace fs = std::filesystem;

namespace {

// What the network thread holds of a download before the main thread takes it.
constexpr qint64 downloadReadBuffer = 256 * 1024;

// Only addresses the updater may use, judged on the text and again on what Qt parsed.
bool selfUpdateAllowed(const QUrl& url)
{
    // Two parsers must agree on the host: an address that FeedAddress and QUrl read differently is
    // refused, and so is one that carries a user name or password.
    const auto address = FeedAddress::parse(url.toString(QUrl::FullyEncoded).toStdString());
    return address && address->isAllowed() && url.userInfo().isEmpty()
        && address->host == url.host(QUrl::FullyEncoded).toStdString();
}

QNetworkRequest selfUpdateRequest(const QUrl& url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    // Qt counts this from the last bytes that moved, so it ends a stalled transfer, not a long one
    // that keeps going.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    // Redirects stay on HTTPS (or go from loopback HTTP anywhere): the
    // signature, not the address, vouches for what arrives.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // A connection kept for reuse was seen still reading, after the reply was
    // aborted, a mirror that sends on past the signed size (gigabytes of it);
    // a connection that closes with its reply ends there.
    request.setRawHeader("Connection", "close");
    return request;
}

// An answer that Qt takes as a success but that is not a 200 is reported by its status, so a 204
// gives code 204. Where Qt has an error of its own, that code is used: a 404 gives 203,
// ContentNotFoundError.
UpdateError replyError(const char* domain, QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status != 200)
        return UpdateError {domain, status, "HTTP status " + std::to_string(status)};
    return UpdateError {domain, static_cast<long>(reply->error()), reply->errorString().toStdString()};
}

} // namespace

SelfUpdate::SelfUpdate(Config config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
{
    // Single shot, as the first wait and the later ones differ: each firing checks and then arms
    // the timer again with `checkInterval`, counted from the start of the check, not its end.
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, [this] {
        check(UpdateCheckKind::background);
        m_schedule.start(m_config.checkInterval);
    });
}

SelfUpdate::~SelfUpdate() = default;

void SelfUpdate::start(bool checkInBackground)
{
    if (checkInBackground) {
        m_config.diagnostics.log("update: debug background check");
        check(UpdateCheckKind::background);
        m_schedule.start(m_config.checkInterval);
    } else {
        m_schedule.start(m_config.firstCheckDelay);
    }
}

void SelfUpdate::check(UpdateCheckKind kind)
{
    // One cycle at a time, and none once an update waits.
    if (m_busy || m_staged)
        return;
    // Turned away before `m_busy` is set, so this leaves nothing to clear.
    if (!m_config.network || !selfUpdateAllowed(m_config.feed)) {
        const UpdateError error {"feed", 0, "feed address not allowed"};
        if (m_listener.aborted)
            m_listener.aborted(error);
        return;
    }
    m_busy = true;
    QNetworkReply* reply = m_config.network->get(selfUpdateRequest(m_config.feed, m_config.feedTimeout));
    reply->setParent(this);
    // The feed is small: anything past the bound is not a feed.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Aborting makes the reply finish with an error, so an oversized feed ends in
        // `feedArrived` as a failed request.
        if (received > static_cast<qint64>(UpdateFeed::maxFeedBytes))
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, kind, reply] {
        // Only scheduled: the reply is still emitting this signal, and `feedArrived` reads it
        // below.
        reply->deleteLater();
        feedArrived(kind, reply);
    });
}

void SelfUpdate::feedArrived(UpdateCheckKind kind, QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        const UpdateError error = replyError("feed", reply);
        finish(kind, &error);
        return;
    }
    // One byte past the bound, so that a longer body is not cut down to look like one of exactly
    // the allowed length.
    const QByteArray body = reply->read(static_cast<qint64>(UpdateFeed::maxFeedBytes) + 1);
    auto verdict = UpdateCheck::evaluate(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
        m_config.running, m_config.publicKey);
    // A refused feed reaches the listener through `aborted`, and its cycle then finishes without
    // an error; a failed request above goes the other way, as the error of `cycleFinished` alone.
    if (const auto* refused = std::get_if<UpdateCheck::Refused>(&verdict)) {
        m_busy = false;
        if (m_listener.aborted)
            m_listener.aborted(UpdateError {"feed", 1, refused->reason});
        finish(kind, nullptr);
        return;
    }
    if (std::holds_alternative<UpdateCheck::NotNewer>(verdict)) {
        finish(kind, nullptr);
        return;
    }
    UpdateFeed feed = std::move(std::get<UpdateCheck::Newer>(verdict).feed);
    if (m_listener.found)
        m_listener.found(feed.version, kind);
    download(kind, std::move(feed));
}

void SelfUpdate::download(UpdateCheckKind kind, UpdateFeed feed)
{
    const QUrl url(QString::fromStdString(feed.url));
    if (!selfUpdateAllowed(url)) {
        failDownload(kind, feed.version, UpdateError {"download", 0, "archive address not allowed"});
        return;
    }
    // A true result means failure here, as it does in `unpack`.
    if (PrivateFolder::createOrTighten(m_config.staging)) {
        failDownload(kind, feed.version, UpdateError {"download", 1, "cannot make the staging folder"});
        return;
    }
    // Named by the parsed version's text, not by the feed's own string.
    const fs::path archive = m_config.staging / ("zorvi-" + AppVersion::parse(feed.version)->text() + ".tar.gz");
    auto file = std::make_shared<QFile>(QString::fromStdString(archive.string()));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failDownload(kind, feed.version, UpdateError {"download", 2, "cannot write " + archive.string()});
        return;
    }
    // Narrowed to the owner before the first byte is written.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Shared, as the handlers for arriving data and for the end work on the same file, running
    // check and flag, and outlive this call.
    auto check = std::make_shared<ArchiveCheck>(feed.size, feed.sha256);
    auto writeFailed = std::make_shared<bool>(false);
    QNetworkReply* reply = m_config.network->get(selfUpdateRequest(url, m_config.downloadStallTimeout));
    reply->setParent(this);
    // The network thread stops reading from the mirror while this much waits
    // for the main thread, so a mirror sending on cannot fill the memory.
    reply->setReadBufferSize(downloadReadBuffer);
    // At most one byte past the signed size is ever taken: that byte tells a
    // longer archive, and the download ends on it.
    const auto take = [reply, file, check, writeFailed] {
        // With 1000 bytes signed and 990 received, at most 11 are read: 10 complete the archive,
        // and an 11th shows that it is too long.
        const qint64 remaining = std::max<qint64>(0, check->expectedSize() - check->received());
        const QByteArray piece = reply->read(std::min(reply->bytesAvailable(), remaining + 1));
        // Checked before it is written, so a piece that the check refuses does not reach the file.
        if (!check->add(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size()))))
            return false;
        if (file->write(piece) != piece.size()) {
            *writeFailed = true;
            return false;
        }
        return true;
    };
    connect(reply, &QNetworkReply::readyRead, reply, [reply, take] {
        if (!take())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
        [this, kind, reply, file, check, writeFailed, archive, take, feed = std::move(feed)] {
            reply->deleteLater();
            // Bytes may still wait in the buffer when the reply ends. The result can be ignored: a
            // failed write sets the flag, and `finish` of the check judges the rest.
            if (reply->isOpen() && reply->bytesAvailable() > 0)
                take();
            file->close();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            std::optional<UpdateError> error;
            // The order decides what is reported: a failed write first, as it also leaves the
            // archive short, then the archive's own verdict, and the network's error only if the
            // bytes matched. Verdict codes start from 10 to stay apart from the 3 to 5 used while
            // unpacking.
            if (*writeFailed)
                error = UpdateError {"download", 2, "cannot write " + archive.string()};
            else if (const ArchiveCheck::Verdict verdict = check->finish(); verdict != ArchiveCheck::Verdict::matches)
                error = UpdateError {"archive", static_cast<long>(verdict) + 10,
                    "archive " + std::string(ArchiveCheck::describe(verdict)) + " (" + std::to_string(check->received())
                        + " bytes)"};
            else if (reply->error() != QNetworkReply::NoError || status != 200)
                error = replyError("download", reply);
            if (error) {
                std::error_code ignored;
                fs::remove(archive, ignored);
                failDownload(kind, feed.version, *error);
                return;
            }
            unpack(kind, feed, archive);
        });
}

void SelfUpdate::unpack(UpdateCheckKind kind, const UpdateFeed& feed, const fs::path& archive)
{
    const AppVersion version = *AppVersion::parse(feed.version);
    const fs::path folder = m_config.staging / version.text();
    std::error_code error;
    // Leftovers of an earlier attempt at this version would otherwise mix with the new files.
    fs::remove_all(folder, error);
    if (PrivateFolder::createOrTighten(folder)) {
        fs::remove(archive, error);
        failDownload(kind, feed.version, UpdateError {"archive", 3, "cannot make " + folder.string()});
        return;
    }
    auto* tar = new QProcess(this);
    tar->setProgram(QStringLiteral("tar"));
    // Without `--no-same-owner`, tar run as root would give the files the owners recorded in the
    // archive.
    tar->setArguments({QStringLiteral("-xzf"), QString::fromStdString(archive.string()), QStringLiteral("-C"),
        QString::fromStdString(folder.string()), QStringLiteral("--no-same-owner")});
    tar->setStandardInputFile(QProcess::nullDevice());
    // Covers each run of tar that did start, crashes included. The archive goes either way; the
    // folder stays only if tar exited with 0 and the unpacked files passed the check.
    connect(tar, &QProcess::finished, this,
        [this, kind, tar, archive, folder, version, display = feed.version](int code, QProcess::ExitStatus exit) {
            tar->deleteLater();
            std::error_code ignored;
            fs::remove(archive, ignored);
            std::optional<UpdateError> failure;
            if (exit != QProcess::NormalExit || code != 0)
                failure
                    = UpdateError {"archive", 4, "tar failed: " + tar->readAllStandardError().trimmed().toStdString()};
            else
                failure = UpdateInstaller::checkUnpacked(folder, version, m_config.executableName);
            if (failure) {
                fs::remove_all(folder, ignored);
                failDownload(kind, display, *failure);
                return;
            }
            // Stored before the listener hears `ready`, since it may call back at once and
            // `putInPlace` needs it. It also takes over from `m_busy` in holding off new checks.
            m_staged = Staged {display, version.text(), folder};
            m_busy = false;
            if (m_listener.ready)
                m_listener.ready(display, [this] { installAndRelaunch(); });
            finish(kind, nullptr);
        });
    connect(tar, &QProcess::errorOccurred, this,
        [this, kind, tar, archive, folder, display = feed.version](QProcess::ProcessError processError) {
            // Qt sends no `finished` for a process that never started, so that case is cleaned up
            // here. A crash sends both signals and is left to the handler above, or the cycle
            // would finish twice.
            if (processError != QProcess::FailedToStart)
                return;
            tar->deleteLater();
            std::error_code ignored;
            fs::remove(archive, ignored);
            fs::remove_all(folder, ignored);
            failDownload(kind, display, UpdateError {"archive", 5, "cannot start tar"});
        });
    tar->start();
}

// Tells the listener which version failed, then ends the cycle with the same error, so `m_busy` is
// cleared for the next check.
void SelfUpdate::failDownload(UpdateCheckKind kind, const std::string& version, const UpdateError& error)
{
    if (m_listener.downloadFailed)
        m_listener.downloadFailed(version, error);
    finish(kind, &error);
}

void SelfUpdate::finish(UpdateCheckKind kind, const UpdateError* error)
{
    m_busy = false;
    if (m_listener.cycleFinished)
        m_listener.cycleFinished(kind, error);
}

// Returns whether the update is installed, now or by an earlier call, so a repeated call does not
// install twice.
bool SelfUpdate::putInPlace()
{
    if (m_installed)
        return true;
    if (!m_staged)
        return false;
    UpdateInstaller installer(m_config.root);
    if (auto failed = installer.install(m_staged->folder, m_staged->folderName)) {
        m_config.diagnostics.error("update: install failed domain=" + failed->domain
            + " code=" + std::to_string(failed->code) + " " + failed->detail);
        // A later check fetches it again.
        std::error_code ignored;
        // Dropping the staged update is what lets `check` run again.
        fs::remove_all(m_staged->folder, ignored);
        m_staged.reset();
        return false;
    }
    m_installed = true;
    m_config.diagnostics.log("update: installed " + m_staged->version + " in " + m_config.root.string());
    return true;
}

void SelfUpdate::installAndRelaunch()
{
    if (!putInPlace())
        return;
    // Goes through "current" rather than the folder of one version.
    const fs::path executable = m_config.root / "current" / m_config.executableName;
    // If the relaunch fails, this process keeps running with the update installed; calling again
    // skips the install and only retries the relaunch. Terminating comes last, so the old process
    // quits only once the relaunch has reported success.
    if (!m_config.relaunch || !m_config.relaunch(executable)) {
        m_config.diagnostics.error("update: relaunch could not start; the update runs at the next start");
        return;
    }
    if (m_config.terminate)
        m_config.terminate();
}

// Installs without relaunching, for an update that was staged but not yet installed.
void SelfUpdate::installOnQuit()
{
    if (m_staged && !m_installed)
        putInPlace();
}

} // namespace zorvi::app

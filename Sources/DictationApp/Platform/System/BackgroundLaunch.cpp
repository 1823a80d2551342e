#include "Platform/System/BackgroundLaunch.h"

#include "Platform/System/DetachedProcess.h"
#include "QtSupport/MainQueue.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QThreadPool>

namespace zorvi::app::BackgroundLaunch {

void run(std::function<bool()> start, std::function<void()> refused)
{
    // The application object waits for its pool before it goes, so a refusal
    // always finds it to be delivered through.
    QThreadPool::globalInstance()->start([start = std::move(start), refused = std::move(refused)] {
        if (start() || !refused)
            return;
        postToMain(refused);
    });
}

void openUrl(const QUrl& url, std::function<void()> refused)
{
    run(
        [url] {
            // The toolkit's own opener forks; it is left only for a desktop without xdg-open.
            const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
            if (!opener.isEmpty())
                return DetachedProcess::start(opener, {QString::fromLatin1(url.toEncoded())});
            return QDesktopServices::openUrl(url);
        },
        std::move(refused));
}

} // namespace zorvi::app::BackgroundLaunch

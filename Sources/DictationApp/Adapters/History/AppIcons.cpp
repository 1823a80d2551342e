/*
 * Finds an application's icon by id without blocking the main thread. A request that misses the
 * cache marks the id as pending and gives the lookup to m_start; the worker posts its Answer back
 * to the main thread, where answered() fills the cache and signals. The cache and the pending
 * marks are touched only by icon() and answered(), so they need no lock as long as icon() is
 * called on the main thread.
 */
#include "Adapters/History/AppIcons.h"

#include "Platform/System/AppIconFiles.h"
#include "Platform/System/SessionDesktopEntries.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace zorvi::app {

namespace {

std::optional<QImage> readIconImage(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    // Vector icons are drawn straight at the tile's size; bitmaps keep theirs.
    if (reader.format() == "svg" || path.ends_with(".svg"))
        reader.setScaledSize(QSize(AppIcons::pixels, AppIcons::pixels));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

AppIcons::AppIcons(QObject* parent)
    : AppIcons(desktopLookup(), {}, parent)
{ }

AppIcons::AppIcons(Lookup lookup, Start start, QObject* parent)
    : QObject(parent)
    , m_lookup(std::move(lookup))
    , m_start(start ? std::move(start)
                    : [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); })
{ }

AppIcons::Lookup AppIcons::desktopLookup()
{
    return desktopLookup(&SessionDesktopEntries::awaitRead);
}

AppIcons::Lookup AppIcons::desktopLookup(Entries entries)
{
    // The theme is the desktop's, read here on the main thread.
    const std::string theme = QIcon::themeName().toStdString();
    std::vector<std::string> searchPaths;
    // Paths that start with ":" are Qt resources inside the program, not folders on disk, so the
    // file search leaves them out.
    for (const QString& path : QIcon::themeSearchPaths())
        if (!path.startsWith(u':'))
            searchPaths.push_back(path.toStdString());
    // Everything the worker needs is captured by value, so the lookup never goes back to QIcon
    // from its own thread.
    return [searchPaths = std::move(searchPaths), theme, entries = std::move(entries)](const std::string& appId) {
        const AppIconFiles::Places places = AppIconFiles::places(searchPaths, theme);
        auto entry = AppIconFiles::desktopFile(appId, places);
        // A window class ("Mousepad") names its application through the entry that claims it.
        if (!entry)
            if (const auto read = entries ? entries() : nullptr)
                if (const auto id = read->idFor(appId, appId))
                    entry = AppIconFiles::desktopFile(*id, places);
        // Without an entry, the id itself may name a theme icon (many do).
        std::string name = appId;
        if (entry) {
            const auto icon = AppIconFiles::iconName(*entry);
            // An entry that names no icon ends the search here; the id is then not tried as an
            // icon name.
            if (!icon)
                return Answer {};
            name = *icon;
        }
        // A file that is found but can't be decoded gives an Answer with neither field set, so the
        // theme loader is not tried for it.
        if (const auto file = AppIconFiles::iconFile(name, places))
            return Answer {.image = readIconImage(*file), .themeIcon = std::nullopt};
        return Answer {.image = std::nullopt, .themeIcon = QString::fromStdString(name)};
    };
}

std::optional<QImage> AppIcons::icon(const std::string& appId)
{
    // The cached value may itself be none, which ends the call here and prevents a second lookup.
    if (const auto cached = m_cache.find(appId); cached != m_cache.end())
        return cached->second;
    if (appId.empty() || m_pending.contains(appId))
        return std::nullopt;
    m_pending[appId] = true;
    ++m_lookups;
    // The worker only carries the QPointer and uses its own copy of the lookup; the pointer is
    // tested on the main thread, so an answer for a destroyed AppIcons is dropped.
    QPointer<AppIcons> self(this);
    m_start([self, lookup = m_lookup, appId] {
        Answer answer = lookup(appId);
        // The queued call keeps answered() out of icon() even when m_start runs the work at once.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, appId, answer = std::move(answer)]() mutable {
                if (self)
                    self->answered(appId, std::move(answer));
            },
            Qt::QueuedConnection);
    });
    return std::nullopt;
}

void AppIcons::answered(const std::string& appId, Answer answer)
{
    m_pending.erase(appId);
    std::optional<QImage> image = std::move(answer.image);
    // A theme icon the files did not show: the desktop's own loader, once, here.
    if (!image && answer.themeIcon) {
        const QIcon themed = QIcon::fromTheme(*answer.themeIcon);
        if (!themed.isNull()) {
            QImage drawn = themed.pixmap(QSize(pixels, pixels)).toImage();
            if (!drawn.isNull())
                image = std::move(drawn);
        }
    }
    // Stored before the signal, so a slot that calls icon() again gets the image. A none is stored
    // too, but without a signal.
    m_cache[appId] = image;
    if (image)
        Q_EMIT found(QString::fromStdString(appId));
}

} // namespace zorvi::app

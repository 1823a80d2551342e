#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {
class DesktopEntries;
}

namespace zorvi::app {

// The icons of the applications the history names, by desktop-file id. Each
// id is looked up once per process, off the main thread, and the answer is
// kept for good, a missing application too: a row drawn again and again costs
// one lookup, not one per drawing. Ids are compared exactly (case counts).
class AppIcons final : public QObject {
    Q_OBJECT

public:
    // What a lookup found: an image, or the name of a theme icon that only the
    // desktop's icon loader can draw, or nothing.
    struct Answer {
        std::optional<QImage> image {};
        std::optional<QString> themeIcon {};
    };
    // Runs on a worker thread.
    using Lookup = std::function<Answer(const std::string& appId)>;
    // Where the work runs; a worker thread of the pool unless given.
    using Start = std::function<void(std::function<void()>)>;

    // The desktop's own lookup: desktop entries and icon themes on disk.
    AppIcons(QObject* parent = nullptr);
    AppIcons(Lookup lookup, Start start, QObject* parent = nullptr);

    // The id's icon once found; none while it is being looked up or when there
    // is none. The first request starts the lookup.
    std::optional<QImage> icon(const std::string& appId);
    // Ids looked up so far (each once).
    int lookups() const { return m_lookups; }

    // The pixel size the tiles draw at: 22 points at two pixels each.
    static constexpr int pixels = 44;
    // The installed applications' entries, by which a window class finds its
    // application; the lookup waits for them on its worker thread.
    using Entries = std::function<std::shared_ptr<const DesktopEntries>()>;
    // Over this session's entries.
    static Lookup desktopLookup();
    static Lookup desktopLookup(Entries entries);

Q_SIGNALS:
    // A lookup ended with an icon for this id.
    void found(const QString& appId);

private:
    void answered(const std::string& appId, Answer answer);

    Lookup m_lookup;
    Start m_start;
    // None = looked up, nothing found; absent = never asked.
    std::map<std::string, std::optional<QImage>> m_cache;
    std::map<std::string, bool> m_pending;
    int m_lookups {0};
};

} // namespace zorvi::app

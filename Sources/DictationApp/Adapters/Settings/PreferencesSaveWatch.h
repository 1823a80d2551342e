#pragma once

#include "Notices/Notice.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace zorvi {
class JsonFileDefaults;
} // namespace zorvi

namespace zorvi::app {

// Watches the preferences file's store while the application runs: a change
// that cannot be saved (a read-only or full disk) is told to the user once, on
// the main thread, and the store's pending values are tried again on a timer
// until they are in the file; the timer runs only from a failed write until
// the values are saved. Ending the watch waits for the store's writer, so no
// word of it arrives afterwards. Main thread.
class PreferencesSaveWatch final : public QObject {
public:
    using ShowNotice = std::function<void(const Notice&)>;

    // `poll` is how often the store is asked whether a try is due; it decides itself.
    PreferencesSaveWatch(std::shared_ptr<JsonFileDefaults> defaults, ShowNotice showNotice,
        std::chrono::milliseconds poll = std::chrono::seconds(5));
    ~PreferencesSaveWatch() override;
    PreferencesSaveWatch(const PreferencesSaveWatch&) = delete;
    PreferencesSaveWatch& operator=(const PreferencesSaveWatch&) = delete;

    // Whether the store's pending values are being tried again.
    bool retrying() const { return m_retry.isActive(); }

private:
    std::shared_ptr<JsonFileDefaults> m_defaults;
    ShowNotice m_showNotice;
    QTimer m_retry;
};

} // namespace zorvi::app

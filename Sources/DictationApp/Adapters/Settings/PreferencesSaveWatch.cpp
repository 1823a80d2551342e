#include "Adapters/Settings/PreferencesSaveWatch.h"

#include "Support/JsonFileDefaults.h"

#include <utility>

namespace zorvi::app {

PreferencesSaveWatch::PreferencesSaveWatch(
    std::shared_ptr<JsonFileDefaults> defaults, ShowNotice showNotice, std::chrono::milliseconds poll)
    : m_defaults(std::move(defaults))
    , m_showNotice(std::move(showNotice))
{
    // The store calls from its writer thread; the notice is shown from ours.
    m_defaults->setOnUnsaved([this] {
        QMetaObject::invokeMethod(
            this, [this] { m_showNotice(NoticeKind::preferencesNotSaved); }, Qt::QueuedConnection);
    });
    connect(&m_retry, &QTimer::timeout, this, [this] { m_defaults->retryIfDue(); });
    m_retry.start(poll);
}

PreferencesSaveWatch::~PreferencesSaveWatch()
{
    // Once the hook is gone and the writer has drained, nothing can reach this object.
    m_defaults->setOnUnsaved({});
    m_defaults->flush();
}

} // namespace zorvi::app

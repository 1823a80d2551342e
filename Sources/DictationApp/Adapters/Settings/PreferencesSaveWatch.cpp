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
    // Asked only while a write has failed: at rest the main thread sleeps.
    m_defaults->setOnFailedWrite([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_retry.isActive())
                    m_retry.start();
            },
            Qt::QueuedConnection);
    });
    m_retry.setInterval(poll);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (!m_defaults->unsaved()) {
            m_retry.stop();
            return;
        }
        m_defaults->retryIfDue();
    });
    if (m_defaults->unsaved())
        m_retry.start();
}

PreferencesSaveWatch::~PreferencesSaveWatch()
{
    // Once the hooks are gone and the writer has drained, nothing can reach this object.
    m_defaults->setOnUnsaved({});
    m_defaults->setOnFailedWrite({});
    m_defaults->flush();
}

} // namespace zorvi::app

#include "Adapters/Typing/CorrectionWatcher.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/OwnField.h"
#include "Output/CorrectionExtractor.h"
#include "Output/LearningAvailability.h"
#include "Text/Unicode.h"

namespace zorvi {

CorrectionWatcher::CorrectionWatcher(
    LearningAvailability& availability, std::function<bool()> isEnabled, Diagnostics diagnostics, QObject* parent)
    : QObject(parent)
    , m_availability(availability)
    , m_isEnabled(std::move(isEnabled))
    , m_diagnostics(std::move(diagnostics))
{
    m_timer.setInterval(tickInterval);
    connect(&m_timer, &QTimer::timeout, this, &CorrectionWatcher::tick);
}

void CorrectionWatcher::watch(const std::string& inserted, const AppContext& context)
{
    const std::int64_t generation = ++m_generation;
    // A new dictation ends the previous window, with its pairs.
    if (m_element)
        finish();
    if (!m_isEnabled())
        return;
    QTimer::singleShot(
        beginDelay, this, [this, inserted, context, generation] { begin(inserted, context, generation); });
}

void CorrectionWatcher::stopWatching()
{
    ++m_generation;
    if (m_element)
        finish();
}

void CorrectionWatcher::begin(const std::string& inserted, const AppContext& context, std::int64_t generation)
{
    if (generation != m_generation)
        return;
    // Our own windows answer the bus on this thread: a read of them from here
    // waits for itself. Their fields are typed into in this process, not watched.
    if (OwnField::keyboardIsOurs())
        return;
    const auto app = FrontmostApp::application();
    if (app.appId.empty() || app.appId != context.appId)
        return;
    auto element = LearningProbe::focusedElement();
    if (!element || LearningProbe::isSecure(*element))
        return;
    // Toolkits expose their fields from the start or never, so one read decides.
    const auto value = LearningProbe::readValue(*element);
    m_availability.record(context.appId, app.name.empty() ? context.appId : app.name, value.has_value());
    if (!value)
        return;
    m_element = std::move(element);
    m_inserted = inserted;
    m_latest = value;
    m_appId = context.appId;
    m_startedAt = m_now();
    m_timer.start();
    m_diagnostics.log("correction window began");
}

void CorrectionWatcher::tick()
{
    if (!m_element) {
        finish();
        return;
    }
    // The user left the field, for a window of ours (never searched from here)
    // or another field. Nothing focused at all does not end the window.
    if (OwnField::keyboardIsOurs()) {
        finish();
        return;
    }
    const auto focused = LearningProbe::focusedElement();
    if (focused && *focused != *m_element) {
        finish();
        return;
    }
    const auto value = LearningProbe::readValue(*m_element);
    if (!value || Unicode::trimWhitespaceAndNewlines(*value).empty()
        || !CorrectionExtractor::isInsertionPresent(m_inserted, *value)) {
        finish();
        return;
    }
    m_latest = value;
    if (m_now() - m_startedAt >= longest)
        finish();
}

void CorrectionWatcher::finish()
{
    m_timer.stop();
    const bool wasOpen = m_element.has_value();
    const std::string inserted = std::exchange(m_inserted, std::string());
    const auto latest = std::exchange(m_latest, std::nullopt);
    const std::string appId = m_appId;
    m_element.reset();
    const auto pairs = latest && !inserted.empty() ? CorrectionExtractor::extract(inserted, *latest)
                                                   : std::vector<CorrectionPair> {};
    // Every window that began says it ended, so that its reads can be told over.
    if (wasOpen)
        m_diagnostics.log("correction window ended: " + std::to_string(pairs.size()) + " pair(s)");
    if (!pairs.empty() && m_onPairs)
        m_onPairs(pairs, appId);
}

} // namespace zorvi

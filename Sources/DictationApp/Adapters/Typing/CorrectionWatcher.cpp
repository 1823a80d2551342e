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
    // Where the insertion found no field, there is none to watch: a search
    // now would walk the whole tree that the insertion found none in.
    auto field = m_typedInto ? m_typedInto() : std::nullopt;
    if (!field)
        return;
    QTimer::singleShot(beginDelay, this, [this, inserted, context, field = std::move(*field), generation] {
        begin(inserted, context, field, generation);
    });
}

void CorrectionWatcher::stopWatching()
{
    ++m_generation;
    if (m_element)
        finish();
}

CorrectionWatcher::FieldLook CorrectionWatcher::lookAt(const AccessibleElement& field)
{
    auto [focused, value] = field.focusAndValue();
    return {focused, false, focused == false ? std::nullopt : std::move(value), FrontmostApp::application().windowId};
}

void CorrectionWatcher::begin(
    const std::string& inserted, const AppContext& context, const AccessibleElement& field, std::int64_t generation)
{
    if (generation != m_generation)
        return;
    // Our own windows answer the bus on this thread: a read of them waits for
    // this thread. Their fields are typed into in this process, not watched.
    if (OwnField::keyboardIsOurs())
        return;
    const auto app = FrontmostApp::application();
    if (app.appId.empty() || app.appId != context.appId)
        return;
    const std::string appName = app.name.empty() ? context.appId : app.name;
    m_looks.post<FieldLook>(
        this,
        [field] {
            if (LearningProbe::isSecure(field))
                return FieldLook {.secure = true};
            return lookAt(field);
        },
        [this, inserted, context, appName, field, generation](FieldLook look) {
            // A newer dictation, or none any more: the look came too late.
            if (generation == m_generation)
                open(inserted, context, appName, field, std::move(look));
        });
}

void CorrectionWatcher::open(const std::string& inserted, const AppContext& context, const std::string& appName,
    const AccessibleElement& field, FieldLook look)
{
    // The user left the field already.
    if (look.secure || look.focused == false)
        return;
    // Toolkits expose their fields from the start or never, so one read decides.
    m_availability.record(context.appId, appName, look.value.has_value());
    if (!look.value)
        return;
    m_element = field;
    m_inserted = inserted;
    m_latest = std::move(look.value);
    m_appId = context.appId;
    m_window = std::move(look.window);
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
    if (std::exchange(m_looking, true))
        return;
    const std::int64_t generation = m_generation;
    m_looks.post<FieldLook>(
        this, [watched = *m_element] { return lookAt(watched); },
        [this, generation](FieldLook look) {
            m_looking = false;
            if (generation == m_generation && m_element)
                ticked(std::move(look));
        });
}

void CorrectionWatcher::ticked(FieldLook look)
{
    // Another field, or another window: a program may keep its field marked
    // focused while the keyboard is in another of its windows or another program's.
    if (look.focused == false || (!look.window.empty() && look.window != m_window)) {
        finish();
        return;
    }
    // A field too busy to answer tells nothing: the next tick asks again.
    if (!look.focused && !look.value) {
        if (m_now() - m_startedAt >= longest)
            finish();
        return;
    }
    if (!look.value || Unicode::trimWhitespaceAndNewlines(*look.value).empty()
        || !CorrectionExtractor::isInsertionPresent(m_inserted, *look.value)) {
        finish();
        return;
    }
    m_latest = std::move(look.value);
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

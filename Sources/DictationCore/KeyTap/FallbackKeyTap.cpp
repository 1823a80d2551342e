#include "KeyTap/FallbackKeyTap.h"

#include <algorithm>

namespace zorvi {

class FallbackKeyTap::Relay final : public TapSink {
public:
    Relay(FallbackKeyTap& owner, std::size_t index)
        : m_owner(owner)
        , m_index(index)
    { }

    Swallow handle(const TapInput& input) override { return m_owner.m_sink->handle(input); }
    void activated(ShortcutAction action, ShortcutPhase phase, std::optional<std::chrono::microseconds> stamp) override
    {
        m_owner.m_sink->activated(action, phase, stamp);
    }
    void sourceLost() override
    {
        if (m_owner.lost(m_index))
            m_owner.m_sink->sourceLost();
    }
    void desktopKeysChanged(const DesktopKeys& keys) override { m_owner.m_sink->desktopKeysChanged(keys); }
    void sourceSlow() override { m_owner.slow(m_index); }
    void sourceAnswered() override { m_owner.answered(m_index); }

private:
    FallbackKeyTap& m_owner;
    std::size_t m_index;
};

FallbackKeyTap::FallbackKeyTap(std::vector<KeyTapPort*> sources)
    : m_sources(std::move(sources))
{
    // Relay and source share an index; startFrom and the relay's calls rely on that.
    for (std::size_t index = 0; index < m_sources.size(); ++index)
        m_relays.push_back(std::make_unique<Relay>(*this, index));
}

FallbackKeyTap::~FallbackKeyTap() = default;

bool FallbackKeyTap::start(TapMode mode, TapSink& sink)
{
    // Ends an earlier run first. The sink and mode are then set before any source starts, since
    // startFrom reads the mode and a started source may report at once.
    stop();
    m_sink = &sink;
    m_mode = mode;
    KeyTapPort* started = startFrom(0);
    if (!started)
        return false;
    (started->waiting() ? m_waiting : m_serving) = started;
    return true;
}

KeyTapPort* FallbackKeyTap::startFrom(std::size_t first)
{
    for (std::size_t index = first; index < m_sources.size(); ++index) {
        KeyTapPort* source = m_sources[index];
        if (source->permitted(m_mode) && source->start(m_mode, *m_relays[index]))
            return source;
    }
    return nullptr;
}

void FallbackKeyTap::stop()
{
    // The pointer is cleared before the source is stopped, so a query during the stop no longer
    // finds it.
    if (KeyTapPort* serving = m_serving.exchange(nullptr))
        serving->stop();
    if (KeyTapPort* waiting = m_waiting.exchange(nullptr))
        waiting->stop();
}

void FallbackKeyTap::slow(std::size_t index)
{
    if (m_waiting != m_sources[index] || m_serving)
        return;
    // The one that waits keeps its request out: its answer is taken when it comes.
    m_serving = startFrom(index + 1);
    m_sink->sourceSlow();
}

void FallbackKeyTap::answered(std::size_t index)
{
    if (m_waiting != m_sources[index])
        return;
    if (KeyTapPort* standIn = m_serving.exchange(nullptr))
        standIn->stop();
    // Set before m_waiting is cleared: the other order would leave a moment with both null, when
    // current() finds no source.
    m_serving = m_sources[index];
    m_waiting = nullptr;
    m_sink->sourceAnswered();
}

bool FallbackKeyTap::lost(std::size_t index)
{
    KeyTapPort* source = m_sources[index];
    // With source 0 waiting and source 1 serving, losing 0 is kept quiet, while losing 1 is told
    // to the sink.
    if (m_waiting != source || !m_serving)
        return true;
    // Refused while another serves in its place: that one goes on serving.
    m_waiting = nullptr;
    source->stop();
    return false;
}

KeyTapPort* FallbackKeyTap::current() const
{
    KeyTapPort* serving = m_serving;
    return serving ? serving : m_waiting.load();
}

bool FallbackKeyTap::permitted(TapMode mode) const
{
    if (const KeyTapPort* running = current())
        return running->permitted(mode);
    return std::any_of(
        m_sources.begin(), m_sources.end(), [&](const KeyTapPort* source) { return source->permitted(mode); });
}

std::optional<HeldInput> FallbackKeyTap::held() const
{
    if (const KeyTapPort* running = current())
        return running->held();
    for (const KeyTapPort* source : m_sources) {
        if (source->permitted(TapMode::listenOnly))
            return source->held();
    }
    return std::nullopt;
}

bool FallbackKeyTap::behind() const
{
    // A source that only waits is never behind, as it delivers no events yet.
    const KeyTapPort* serving = m_serving;
    return serving && serving->behind();
}

std::optional<DesktopKeys> FallbackKeyTap::desktopKeys() const
{
    const KeyTapPort* serving = m_serving;
    return serving ? serving->desktopKeys() : std::nullopt;
}

bool FallbackKeyTap::waiting() const
{
    return m_waiting && !m_serving;
}

std::string_view FallbackKeyTap::name() const
{
    const KeyTapPort* running = current();
    return running ? running->name() : "none";
}

} // namespace zorvi

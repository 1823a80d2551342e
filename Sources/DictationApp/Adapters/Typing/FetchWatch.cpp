#include "Adapters/Typing/FetchWatch.h"

#include "Adapters/Typing/EventPump.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace zorvi {

namespace {

// How often a wait for the verdict looks whether it came.
constexpr std::chrono::milliseconds awaitStep {20};

} // namespace

bool FetchWatch::fetchedSince(const Clipboard& selection, std::int64_t requestsBefore, std::optional<pid_t> target)
{
    return selection.dataRequestsFrom(target) != requestsBefore;
}

FetchWatch::FetchWatch(Clipboard& clipboard, std::function<void()> wrote, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_wrote(std::move(wrote))
    , m_limit(new QTimer(this))
{
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, &FetchWatch::end);
}

void FetchWatch::watch(Paste paste, std::chrono::milliseconds limit)
{
    end();
    Clipboard* selection = paste.selection;
    m_paste = std::move(paste);
    m_requests = connect(selection, &Clipboard::dataRequested, this, [this] {
        // Qt answers the request right after this, in the same turn of the
        // event loop; a restore that follows waits for its own delay.
        if (m_paste && fetchedSince(*m_paste->selection, m_paste->requestsBefore, m_paste->target))
            end();
    });
    m_limit->start(std::max(limit, std::chrono::milliseconds(0)));
}

void FetchWatch::await()
{
    if (!m_paste)
        return;
    const auto left = std::chrono::milliseconds(std::max(m_limit->remainingTime(), 0));
    EventPump::runUntil([this] { return !m_paste; }, left + awaitStep, awaitStep);
    end();
}

void FetchWatch::end()
{
    if (!m_paste)
        return;
    Paste paste = std::exchange(m_paste, std::nullopt).value();
    disconnect(m_requests);
    m_limit->stop();
    const bool fetched = fetchedSince(*paste.selection, paste.requestsBefore, paste.target);
    if (paste.ended)
        paste.ended(fetched);
    if (fetched)
        return;
    Missed missed {std::move(paste.said), std::nullopt, nullptr, std::nullopt};
    if (paste.selection != &m_clipboard) {
        missed.selection = paste.selection;
        if (unchangedSince(*paste.selection, paste.offered))
            missed.stillOffered = paste.offered;
    }
    // A copy made since our paste is the user's newer content, or a newer
    // text of ours: either stays.
    if (unchangedSince(m_clipboard, paste.clipboardAfter)) {
        m_clipboard.write({{QStringLiteral("text/plain"), QByteArray::fromStdString(missed.said)}});
        if (m_wrote)
            m_wrote();
        missed.copied = markOf(m_clipboard);
    }
    m_missed.push_back(std::move(missed));
    // Told from the event loop: the one waiting for the verdict may be
    // in the middle of a dictation's delivery.
    QTimer::singleShot(0, this, &FetchWatch::tell);
}

void FetchWatch::release()
{
    if (m_held > 0 && --m_held == 0)
        QTimer::singleShot(0, this, &FetchWatch::tell);
}

void FetchWatch::tell()
{
    if (m_held > 0)
        return;
    for (const Missed& missed : std::exchange(m_missed, {})) {
        // What the clipboard held at the verdict may have gone since: a
        // notice that the text is there must be true when it shows.
        const bool onClipboard = missed.copied && unchangedSince(m_clipboard, *missed.copied);
        const bool keysPasteOther
            = missed.selection && !(missed.stillOffered && unchangedSince(*missed.selection, *missed.stillOffered));
        Q_EMIT notFetched(missed.said, onClipboard, keysPasteOther);
    }
}

} // namespace zorvi

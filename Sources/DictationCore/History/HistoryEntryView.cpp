/*
 * Converts between an entry that owns its texts and a view that only points at them. Going to a
 * view copies the date, numbers and flags but no text, so the entry must stay alive and unchanged
 * while the view is used. Going back copies each text, and the result no longer depends on what
 * was viewed.
 */
#include "History/HistoryEntryView.h"

namespace zorvi {

namespace {

// Taken by reference so that the view points into the entry's own string; a by-value parameter
// would leave it dangling on return. An absent text stays absent, and a present but empty one
// stays present.
std::optional<std::string_view> viewOf(const std::optional<std::string>& text)
{
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::optional<std::string> copyOf(const std::optional<std::string_view>& text)
{
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

} // namespace

HistoryEntryView HistoryEntryView::of(const HistoryEntry& entry)
{
    return HistoryEntryView {
        .id = entry.id,
        .createdAt = entry.createdAt,
        .appName = viewOf(entry.appName),
        .appCategory = viewOf(entry.appCategory),
        .siteHost = viewOf(entry.siteHost),
        .raw = entry.raw,
        .cleaned = entry.cleaned,
        .final = entry.final,
        .transformOutput = viewOf(entry.transformOutput),
        .tone = viewOf(entry.tone),
        .cleanupLevel = viewOf(entry.cleanupLevel),
        .words = entry.words,
        .durationMs = entry.durationMs,
        .speechMs = entry.speechMs,
        .status = entry.status,
        .aiEditUndone = entry.aiEditUndone,
        .audioFile = viewOf(entry.audioFile),
        .serverId = viewOf(entry.serverId),
        .needsUpload = entry.needsUpload,
    };
}

HistoryEntry HistoryEntryView::entry() const
{
    return HistoryEntry {
        .id = std::string(id),
        .createdAt = createdAt,
        .appName = copyOf(appName),
        .appCategory = copyOf(appCategory),
        .siteHost = copyOf(siteHost),
        .raw = std::string(raw),
        .cleaned = std::string(cleaned),
        .final = std::string(final),
        .transformOutput = copyOf(transformOutput),
        .tone = copyOf(tone),
        .cleanupLevel = copyOf(cleanupLevel),
        .words = words,
        .durationMs = durationMs,
        .speechMs = speechMs,
        .status = status,
        .aiEditUndone = aiEditUndone,
        .audioFile = copyOf(audioFile),
        .serverId = copyOf(serverId),
        .needsUpload = needsUpload,
    };
}

} // namespace zorvi

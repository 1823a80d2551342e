#pragma once

#include "History/HistoryEntry.h"
#include "Support/RawEnum.h"
#include "Text/TextDirection.h"

#include <set>
#include <string>
#include <vector>

namespace zorvi {

// What a row of the history list offers.
enum class RowAction { copy, play, flag, undoAIEdit, redoAIEdit, retry, deleteEntry, extractAudio, recover };

template <>
inline constexpr auto rawTable<RowAction> = std::to_array<RawPair<RowAction>>({
    {RowAction::copy, "copy"},
    {RowAction::play, "play"},
    {RowAction::flag, "flag"},
    {RowAction::undoAIEdit, "undoAIEdit"},
    {RowAction::redoAIEdit, "redoAIEdit"},
    {RowAction::retry, "retry"},
    {RowAction::deleteEntry, "delete"},
    {RowAction::extractAudio, "extractAudio"},
    {RowAction::recover, "recover"},
});

enum class HistoryRowSource {
    local, // saved on this machine
    server, // kept only by the service
};

struct HistoryParagraph {
    std::string text {};
    TextDirection direction {TextDirection::leftToRight};

    bool operator==(const HistoryParagraph&) const = default;
};

// One dictation as the history list shows it.
struct HistoryRow {
    // The entry's id; for a service row, the service's id.
    std::string id {};
    HistoryEntry entry {};
    HistoryRowSource source {HistoryRowSource::local};
    // "HH:MM", 24-hour clock.
    std::string time {};
    std::string text {};
    std::vector<HistoryParagraph> paragraphs {};
    std::set<RowAction> actions {};
    // The spoken wording is shown because the user undid the AI edit.
    bool showsOriginal {false};
    // The newest delivered dictation of the whole list.
    bool isNewest {false};
    // The service still holds playable audio.
    bool serverAudio {false};

    HistoryStatus status() const { return entry.status; }
    bool copiesOnClick() const { return entry.status == HistoryStatus::done; }
    bool hasLocalAudio() const { return source == HistoryRowSource::local && entry.audioFile.has_value(); }

    bool operator==(const HistoryRow&) const = default;
};

struct HistorySection {
    std::string title {};
    std::vector<HistoryRow> rows {};

    bool operator==(const HistorySection&) const = default;
};

} // namespace zorvi

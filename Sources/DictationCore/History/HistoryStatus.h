#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// How a kept dictation ended.
enum class HistoryStatus {
    done, // the text was delivered
    cancelled, // cancelled; its recording can recover the text
    failed, // transcription failed; the recording may be retried
};

template <>
inline constexpr auto rawTable<HistoryStatus> = std::to_array<RawPair<HistoryStatus>>({
    {HistoryStatus::done, "done"},
    {HistoryStatus::cancelled, "cancelled"},
    {HistoryStatus::failed, "failed"},
});

} // namespace zorvi

/*
 * Keeps at most one playing row and a position per row; toggle changes that state first and
 * returns the command for the caller to carry out.
 */
#include "History/HistoryPlayback.h"

#include <algorithm>

namespace zorvi {

PlaybackCommand HistoryPlayback::toggle(const std::string& rowId)
{
    if (playing == rowId) {
        playing.reset();
        return PlaybackPause {rowId};
    }
    playing = rowId;
    return PlaybackStart {rowId, position(rowId)};
}

void HistoryPlayback::progress(const std::string& rowId, double position, double duration)
{
    positions[rowId] = position;
    if (duration > 0)
        durations[rowId] = duration;
}

void HistoryPlayback::finished(const std::string& rowId)
{
    // Back to zero, so the next toggle starts from the beginning.
    positions[rowId] = 0;
    if (playing == rowId)
        playing.reset();
}

double HistoryPlayback::position(const std::string& rowId) const
{
    auto found = positions.find(rowId);
    return found == positions.end() ? 0 : found->second;
}

double HistoryPlayback::fraction(const std::string& rowId) const
{
    auto duration = durations.find(rowId);
    // Guards the division; 30 of 120 seconds gives 0.25.
    if (duration == durations.end() || duration->second <= 0)
        return 0;
    return std::clamp(position(rowId) / duration->second, 0.0, 1.0);
}

} // namespace zorvi

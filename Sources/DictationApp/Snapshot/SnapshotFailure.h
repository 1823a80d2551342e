#pragma once

#include <QString>

namespace zorvi::app {

// An image that could not be written (or a folder that could not be made),
// and why, in words for the person who ran the snapshot mode.
struct SnapshotFailure {
    QString path;
    QString reason;

    bool operator==(const SnapshotFailure&) const = default;
};

} // namespace zorvi::app

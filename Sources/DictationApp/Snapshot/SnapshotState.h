#pragma once

#include "Interface/Lang.h"
#include "Snapshot/SnapshotWriter.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zorvi::app {

class SettingsStoreObject;

// One named screen state: its name (the stem of its files and what
// "SNAPSHOT_ONLY" matches), the frame it is drawn in (0 for "as it fits"),
// and the setup that fills the fresh store of one image and builds the view.
struct SnapshotState {
    std::string name;
    QSize size;
    std::function<QWidget*(SettingsStoreObject& store, Lang lang)> build;
    SnapshotWriter::ScrollToEnd scroll {SnapshotWriter::ScrollToEnd::no};
};

// A file a group draws itself, not through the view writer (the pictures a
// user saves, the icons): its name in the folder and its bytes, none when it
// could not be drawn.
struct SnapshotFile {
    QString fileName;
    std::optional<QByteArray> bytes;
};

// Files chosen together by one name of the filter, drawn only when it is wanted.
struct SnapshotFiles {
    std::string name;
    std::function<std::vector<SnapshotFile>()> make;
};

} // namespace zorvi::app

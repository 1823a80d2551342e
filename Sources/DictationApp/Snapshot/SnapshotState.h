#pragma once

#include "Interface/Lang.h"
#include "Snapshot/SnapshotWriter.h"

#include <QSize>
#include <functional>
#include <string>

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

} // namespace zorvi::app

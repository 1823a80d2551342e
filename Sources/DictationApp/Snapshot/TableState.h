#pragma once

#include "Interface/Lang.h"
#include "Snapshot/SnapshotState.h"

#include <functional>
#include <string>

namespace zorvi::app {

class SettingsStoreObject;

// A row of the main state table: a name and a setup that fills the fresh
// store of one image (through `store.store()` and the object's own models).
using TableSetup = std::function<void(SettingsStoreObject& store, Lang lang)>;

// The row as the driver draws it: in the settings window (760 × 600) when its
// name says so, else in the main window (1000 × 700, or 880 × 700 for the
// narrowest-window states), scrolled to the end for the names listed for it.
SnapshotState tableState(std::string name, TableSetup setup);

} // namespace zorvi::app

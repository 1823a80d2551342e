/*
 * Turns a row's name and setup into a snapshot state: the name decides window, frame and
 * scrolling, and the build callback fills the store before it makes the view.
 */
#include "Snapshot/TableState.h"

#include "Models/SettingsStoreObject.h"
#include "Snapshot/Snapshot.h"
#include "Windows/MainView.h"
#include "Windows/SettingsView.h"

namespace zorvi::app {

SnapshotState tableState(std::string name, TableSetup setup)
{
    // These three are read before the return below, which moves `name` away.
    const bool settingsWindow = Snapshot::inSettingsWindow(name);
    const QSize frame = Snapshot::mainTableFrame(name);
    const auto scroll
        = Snapshot::scrolledToEnd(name) ? SnapshotWriter::ScrollToEnd::yes : SnapshotWriter::ScrollToEnd::no;
    return SnapshotState {
        .name = std::move(name),
        .size = frame,
        .build = [setup = std::move(setup), settingsWindow](SettingsStoreObject& store, Lang lang) -> QWidget* {
            if (setup)
                setup(store, lang);
            // The window was decided above, so the callback needs no name.
            if (settingsWindow)
                return new SettingsView(store);
            return new MainView(store);
        },
        .scroll = scroll,
    };
}

} // namespace zorvi::app

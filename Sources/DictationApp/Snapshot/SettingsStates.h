#pragma once

#include "Snapshot/TableState.h"

#include <string_view>
#include <vector>

namespace zorvi::app {

// The settings window's panels in their rows of the main state table: the
// general panel and its variants, the keyboard shortcuts and microphone
// sub-panels, the system and experimental panels, and the data and privacy
// panel with every state of its export row.
namespace SettingsStates {

// The setup of the settings row of that name; none for another name.
TableSetup setup(std::string_view name);

// The data and privacy panel's three confirmation sheets ("settings-sheet-"
// and the sheet's raw name), over the panel of the signed-in sample account.
std::vector<SnapshotState> dataSheetStates();

// The general panel while GNOME ended the typing it allowed and asks again,
// and while its request went unanswered ("gallery-general-gnome-").
std::vector<SnapshotState> gnomeTypingStates();

} // namespace SettingsStates

} // namespace zorvi::app

#pragma once

#include "SettingsStore/ShareEffects.h"

namespace zorvi::app {

// The share sheet's buttons on this desktop: pictures drawn by `ShareImage`
// onto the clipboard, the save dialog, and the browser.
namespace DesktopShareEffects {

ShareEffects make();

} // namespace DesktopShareEffects

} // namespace zorvi::app

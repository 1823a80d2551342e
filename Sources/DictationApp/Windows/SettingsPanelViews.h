#pragma once

#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsSubpanel.h"

#include <optional>

class QWidget;

namespace zorvi::app {

class PageModels;

// The view of each settings panel and sub-panel, each handed its own model
// from the window's models; a sub-panel shows the back link it is given in its
// header.
namespace SettingsPanelViews {

QWidget* panel(SettingsPanel panel, PageModels& models);
QWidget* subpanel(const SettingsSubpanel& subpanel, PageModels& models, std::optional<PanelHeader::Link> back);

} // namespace SettingsPanelViews

} // namespace zorvi::app

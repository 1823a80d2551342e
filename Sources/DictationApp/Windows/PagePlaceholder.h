#pragma once

#include "SettingsPanels/PanelKit/PanelHeader.h"

#include <QString>
#include <optional>

class QWidget;

namespace zorvi::app {

// What a page or panel slot shows until its own view exists: the page's
// frame with its title, or the panel's header with its back link, and no body.
namespace PagePlaceholder {

QWidget* page(const QString& title);
QWidget* panel(const QString& title, std::optional<PanelHeader::Link> back);

} // namespace PagePlaceholder

} // namespace zorvi::app

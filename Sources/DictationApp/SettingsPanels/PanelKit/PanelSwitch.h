#pragma once

#include <functional>

class QWidget;

namespace zorvi::app {

class ToggleSwitch;

// The settings switch: the application's toggle in the success tint. It shows
// the state it is given and reports a flip; it moves only when its owner
// passes the new state.
namespace PanelSwitch {

ToggleSwitch* make(bool isOn, std::function<void(bool)> onChange, QWidget* parent = nullptr);

} // namespace PanelSwitch

} // namespace zorvi::app

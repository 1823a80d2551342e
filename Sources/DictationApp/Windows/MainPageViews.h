#pragma once

#include "SettingsStore/MainPage.h"

class QWidget;

namespace zorvi::app {

class PageModels;

// The view of each page of the main window, each handed its own model from
// the window's models. Each page comes with its own work; until then its slot
// shows a placeholder.
namespace MainPageViews {

QWidget* make(MainPage page, PageModels& models);

} // namespace MainPageViews

} // namespace zorvi::app

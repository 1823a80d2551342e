#pragma once

#include "SettingsStore/MainPage.h"

class QWidget;

namespace zorvi::app {

class PageModels;

// The view of each page of the main window, each handed its own model from
// the window's models.
namespace MainPageViews {

QWidget* make(MainPage page, PageModels& models);

} // namespace MainPageViews

} // namespace zorvi::app

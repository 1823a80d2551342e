#pragma once

#include "SettingsStore/MainPage.h"

class QWidget;

namespace zorvi::app {

class SettingsStoreObject;

// The view of each page of the main window, built over the store. Each page
// comes with its own work; until then its slot shows a placeholder.
namespace MainPageViews {

QWidget* make(MainPage page, SettingsStoreObject& store);

} // namespace MainPageViews

} // namespace zorvi::app

#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The gallery of the interface kit: every control, field and status view in
// each of its states, so that the look can be reviewed in both languages and
// both appearances. Its state names all begin with "gallery-".
namespace GalleryStates {

// The frame width of the gallery's sheets; their height fits their content.
inline constexpr int galleryWidth = 720;

std::vector<SnapshotState> states();

} // namespace GalleryStates

} // namespace zorvi::app

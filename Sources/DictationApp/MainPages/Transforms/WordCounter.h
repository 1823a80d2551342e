#pragma once

#include "Kit/Theme/Palette.h"

#include <QColor>

namespace zorvi::app {

class TextLabel;

// A count against its limit ("12 / 500"), always left to right, at its ideal
// size: muted when acceptable and quiet, green when acceptable, red when not.
namespace WordCounter {

QColor Palette::*colour(bool ok, bool quiet);
TextLabel* make(long long count, long long limit, bool ok, bool quiet);

} // namespace WordCounter

} // namespace zorvi::app

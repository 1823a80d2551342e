#pragma once

#include "Kit/Drawing/Shadow.h"

#include <QRectF>

class QPainter;

namespace zorvi::app {

// Draws the blurred shadow of a rounded rectangle: the same code serves the
// windows and the snapshot images. Each blurred mask is made once per shape,
// radius and pixel ratio and kept, so that repainting a card or a toast only
// copies a bitmap.
namespace ShadowPainter {

// Paints the shadow of the rounded rectangle `shape` (in the painter's
// coordinates) with corner radius `corner`. The shadow spreads beyond the shape
// by about twice its radius; the caller leaves room for it.
void paint(QPainter& painter, const QRectF& shape, double corner, const Shadow& shadow);

// How far the shadow can reach beyond its shape on each side.
double reach(const Shadow& shadow);

} // namespace ShadowPainter

} // namespace zorvi::app

#pragma once

#include "Kit/Text/TextFace.h"
#include "Kit/Theme/ColourRole.h"

#include <QString>
#include <functional>
#include <string>

class QWidget;
class QAbstractButton;

namespace zorvi::app {

// The small plain controls the home page's cards share.
namespace HomeControls {

// A text that acts when clicked, with the pointing hand; named for accessibility by its text.
QAbstractButton* link(const QString& title, TextFace face, ColourRole colour, std::function<void()> action);
// A text link followed by a small chevron that points in the reading direction.
QAbstractButton* chevronLink(const QString& title, TextFace face, std::function<void()> action);
// A symbol centred in a square that takes clicks as a whole.
QAbstractButton* symbolButton(const std::string& symbol, double symbolSize, double side, ColourRole colour,
    const QString& label, std::function<void()> action);
// The "xmark" close button of a card: 26 square, for its top trailing corner.
QAbstractButton* closeButton(const QString& label, std::function<void()> action);
// Keeps `button` 10 in from the top and trailing edges of `card`, over its content.
void pinToTopTrailing(QWidget* card, QWidget* button);

} // namespace HomeControls

} // namespace zorvi::app

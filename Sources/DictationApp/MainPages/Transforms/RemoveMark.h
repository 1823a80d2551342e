#pragma once

#include <QString>
#include <functional>

namespace zorvi::app {

class PlainButton;

// The remove button of an editor row: a small muted cross centred in a
// 22 × 22 square that takes clicks everywhere, without chrome.
namespace RemoveMark {

PlainButton* make(const QString& label, std::function<void()> action);

} // namespace RemoveMark

} // namespace zorvi::app

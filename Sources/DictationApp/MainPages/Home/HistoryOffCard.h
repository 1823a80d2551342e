#pragma once

#include "Interface/Lang.h"
#include "Kit/Drawing/RoundedBox.h"

#include <functional>

class QAbstractButton;

namespace zorvi::app {

// What the history shows while the local history is off: a lock, the line
// that says where to turn it on, and the link that opens that setting.
class HistoryOffCard final : public RoundedBox {
    Q_OBJECT

public:
    HistoryOffCard(Lang lang, std::function<void()> open, QWidget* parent = nullptr);

    QAbstractButton* link() const { return m_link; }

private:
    QAbstractButton* m_link;
};

} // namespace zorvi::app

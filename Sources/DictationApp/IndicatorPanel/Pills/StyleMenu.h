#pragma once

#include "IndicatorPanel/Look/PillWidget.h"
#include "ResultChips/ResultChip.h"

#include <vector>

class QAbstractButton;

namespace zorvi::app {

class IndicatorModelObject;

// The menu of the result chips above the character: one row per chip (as
// spoken, then the transforms), the applied one in semibold with a check
// mark, the hovered one on a faint highlight. A row applies its chip through
// the model; entering and leaving it set the model's hover.
class StyleMenu final : public PillWidget {
    Q_OBJECT

public:
    StyleMenu(IndicatorModelObject& model, ResultChip applied, QWidget* parent = nullptr);

    const std::vector<QAbstractButton*>& rows() const { return m_rows; }

private:
    std::vector<QAbstractButton*> m_rows;
};

} // namespace zorvi::app

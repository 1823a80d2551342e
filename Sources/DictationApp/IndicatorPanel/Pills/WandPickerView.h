#pragma once

#include "IndicatorPanel/Look/PillWidget.h"

#include <vector>

class QAbstractButton;

namespace zorvi::app {

class IndicatorModelObject;

// The transform applied after each dictation, chosen from the wand: a header
// with a display-only switch (on while a listed transform is chosen), the
// "Off" row and one row per transform with a check mark on the chosen one,
// and a footer. A row sets the choice, closes the picker, then reports it.
class WandPickerView final : public PillWidget {
    Q_OBJECT

public:
    explicit WandPickerView(IndicatorModelObject& model, QWidget* parent = nullptr);

    const std::vector<QAbstractButton*>& rows() const { return m_rows; }
    bool switchOn() const { return m_switchOn; }

private:
    std::vector<QAbstractButton*> m_rows;
    bool m_switchOn {false};
};

} // namespace zorvi::app

#pragma once

#include "Indicator/IndicatorControl.h"
#include "IndicatorPanel/Look/PillWidget.h"
#include "Support/Clock.h"

#include <map>

namespace zorvi::app {

class IndicatorModelObject;

// The controls beside the dictating character, in the order the state lists
// them (wand, timer, tone, cancel or stop): a row 8 apart, padded 6 at an end
// with a round button and 14 at an end with the elapsed time, 44 high, on a
// fully rounded pill. In Arabic the row runs right to left; the glyphs and
// the time never turn.
class ControlsCapsule final : public PillWidget {
    Q_OBJECT

public:
    static constexpr int discEndInset {6};
    static constexpr int textEndInset {14};

    ControlsCapsule(IndicatorModelObject& model, Now now, QWidget* parent = nullptr);

    // The view of each control shown, for tests and the panel's hit areas.
    const std::map<IndicatorControl, QWidget*>& items() const { return m_items; }

private:
    QWidget* makeItem(IndicatorControl control, Now now);

    IndicatorModelObject& m_model;
    std::map<IndicatorControl, QWidget*> m_items;
};

} // namespace zorvi::app

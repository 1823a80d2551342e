#pragma once

#include "IndicatorPanel/Look/PillWidget.h"

namespace zorvi::app {

class IndicatorModelObject;

// "Dictating with Zorvi" beside the character in creator mode: the
// character's face on a pale disc, the text and a red recording dot, on a
// fully rounded pill 32 high.
class CreatorTag final : public PillWidget {
    Q_OBJECT

public:
    explicit CreatorTag(IndicatorModelObject& model, QWidget* parent = nullptr);
};

} // namespace zorvi::app

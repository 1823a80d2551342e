#pragma once

#include "IndicatorPanel/Cards/CardIcon.h"
#include "IndicatorPanel/Look/PillWidget.h"
#include "Interface/Lang.h"
#include "Notices/Notice.h"

#include <QColor>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class CardButton;
class IndicatorModelObject;

// A celebration beside the character: a milestone reached or the voice
// profile updated. A coloured badge tile, the title and its second line, a
// gold "top user" badge for the month's top users, the share buttons and a
// close button. Every click goes to the model's callbacks.
class MilestoneCard final : public PillWidget {
    Q_OBJECT

public:
    // The badge tile's glyph and colours.
    using Look = CardIcon;

    MilestoneCard(IndicatorModelObject& model, Notice notice, QWidget* parent = nullptr);

    static Look look(const Notice& notice);
    static QColor gold();
    static QColor goldInk();
    // The card's second line, if any.
    static std::optional<std::string> subline(const Notice& notice, Lang lang);
    // 360 for the month's top user, 300 otherwise.
    static int widthFor(const Notice& notice);

    const std::vector<CardButton*>& buttons() const { return m_buttons; }

private:
    CardButton* button(NoticeAction action, bool topUser);

    IndicatorModelObject& m_model;
    Notice m_notice;
    std::vector<CardButton*> m_buttons;
};

} // namespace zorvi::app

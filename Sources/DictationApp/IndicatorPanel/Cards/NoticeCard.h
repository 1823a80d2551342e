#pragma once

#include "IndicatorPanel/Look/PillWidget.h"
#include "Interface/Lang.h"
#include "Notices/Notice.h"

#include <vector>

class QAbstractButton;

namespace zorvi::app {

class CardButton;
class IndicatorModelObject;

// A notice beside the character: its icon tile, the message wrapped in a
// fixed 360-point width (never cut off), its buttons under the message (the
// software update first on the update card) and, when closable, a close
// button in the top trailing corner. Every click goes to the model's callbacks.
class NoticeCard final : public PillWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 360;

    NoticeCard(IndicatorModelObject& model, Notice notice, bool closable, QWidget* parent = nullptr);

    // The text size: 14 in Arabic, 13 in English.
    static double textSize(Lang lang);

    const std::vector<CardButton*>& buttons() const { return m_buttons; }
    QAbstractButton* closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* message(Lang lang);

    IndicatorModelObject& m_model;
    Notice m_notice;
    std::vector<CardButton*> m_buttons;
    QAbstractButton* m_close {nullptr};
};

} // namespace zorvi::app

#pragma once

#include "Kit/Drawing/RoundedBox.h"
#include "Onboarding/ChecklistItem.h"
#include "Onboarding/GettingStarted.h"

#include <QList>
#include <functional>

class QAbstractButton;

namespace zorvi::app {

class TextLabel;

// The home page's "Getting started" card: the count of items done, one row
// per item with its marker, a Skip button on each open item, and a close
// button for the whole card. It draws the state it is given and reports the
// presses; the page reads the state again afterwards.
class ChecklistCard final : public RoundedBox {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(ChecklistItem)> skip;
        std::function<void()> close;
    };

    ChecklistCard(const GettingStarted& card, Lang lang, Actions actions, QWidget* parent = nullptr);

    // One per item, in order.
    const QList<TextLabel*>& labels() const { return m_labels; }
    // The Skip buttons of the open items, in order.
    const QList<QAbstractButton*>& skipButtons() const { return m_skips; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    QWidget* itemRow(const GettingStarted& card, ChecklistItem item, Lang lang);

    Actions m_actions;
    QList<TextLabel*> m_labels;
    QList<QAbstractButton*> m_skips;
    QAbstractButton* m_close {nullptr};
};

} // namespace zorvi::app

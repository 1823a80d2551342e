#pragma once

#include "Models/StylesPageModel.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace zorvi::app {

class AppButton;
class TextLabel;
class ToneCard;

// The style set-up wizard in place of the styles page: the progress bars and
// Skip, the introduction or a category's question with its large tone cards,
// and Back and the main button (which the page's Return presses). It draws the open
// wizard of the state it is given; every click goes to the model.
class StyleWizardView final : public QWidget {
    Q_OBJECT

public:
    StyleWizardView(StylesPageModel& model, const StylesPageModel::StylesPageState& state, QWidget* parent = nullptr);

    // How many of the five bars are lit.
    int litBars() const { return m_lit; }
    QAbstractButton* skipButton() const { return m_skip; }
    AppButton* backButton() const { return m_back; }
    AppButton* nextButton() const { return m_next; }
    // None on the introduction.
    TextLabel* question() const { return m_question; }
    const QList<ToneCard*>& toneCards() const { return m_cards; }

private:
    StylesPageModel& m_model;
    int m_lit {0};
    QAbstractButton* m_skip {nullptr};
    AppButton* m_back {nullptr};
    AppButton* m_next {nullptr};
    TextLabel* m_question {nullptr};
    QList<ToneCard*> m_cards;
};

} // namespace zorvi::app

#pragma once

#include "Interface/K.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace zorvi::app {

class OnboardingModel;
class PlainButton;
class TextLabel;
class UndimmedPlainButton;
class WindowKeyObserver;

// The frame of every wizard step but the permissions list, 560 × 520: the
// progress dashes, the step's title and subtitle, its content and the footer
// with Back, Skip and Continue (Return). It draws everything from the model
// and builds itself again on each of its changes; while on screen it tells
// the model whether its window is the active one, which opens the live
// microphone check on that step.
class OnboardingStepView final : public QWidget {
    Q_OBJECT

public:
    explicit OnboardingStepView(OnboardingModel& model, QWidget* parent = nullptr);

    // The title and subtitle of the step shown, and its content.
    TextLabel* title() const { return m_title; }
    TextLabel* subtitle() const { return m_subtitle; }
    QWidget* content() const { return m_content; }
    // Each dash, and whether it is filled.
    QList<bool> dashes() const { return m_dashes; }
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* skipButton() const { return m_skip; }
    UndimmedPlainButton* continueButton() const { return m_continue; }
    // The opacity Continue is drawn at: 0.4 while the check fails.
    double continueOpacity() const { return m_continueOpacity; }

    static PlainButton* secondaryLabel(const QString& text, int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    QWidget* build();
    QWidget* dashRow();
    QWidget* footer();
    QWidget* stepContent();

    OnboardingModel& m_model;
    QVBoxLayout* m_column;
    QWidget* m_frame {nullptr};
    WindowKeyObserver* m_windowKey {nullptr};
    TextLabel* m_title {nullptr};
    TextLabel* m_subtitle {nullptr};
    QWidget* m_content {nullptr};
    QList<bool> m_dashes;
    QAbstractButton* m_back {nullptr};
    QAbstractButton* m_skip {nullptr};
    UndimmedPlainButton* m_continue {nullptr};
    double m_continueOpacity {1.0};
};

} // namespace zorvi::app

#pragma once

#include "Onboarding/PermissionSetup.h"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

namespace zorvi::app {

class OnboardingModel;
class OnboardingStepView;
class PermissionsRefresh;
class SetupView;

// What the onboarding window shows, 560 × 520: a sub-panel opened from a
// step (the microphone or the shortcuts panel, with its back link), the
// permission list on the permissions step, or the step frame. The sub-panel
// takes precedence: while it is open no step, dashes or footer show.
class OnboardingView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize windowSize {560, 520};

    enum class Screen { stepFrame, permissions, microphonePanel, shortcutsPanel };

    OnboardingView(OnboardingModel& model, PermissionsRefresh* refresh,
        std::function<std::vector<PermissionRow>()> rows, std::function<KeySource()> keys = {},
        QWidget* parent = nullptr);

    Screen screen() const { return m_screen; }
    QWidget* current() const { return m_current; }
    OnboardingStepView* stepView() const;
    SetupView* setupView() const;

    QSize sizeHint() const override { return windowSize; }

Q_SIGNALS:
    void requested(zorvi::Permission permission);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Screen wantedScreen() const;
    void follow();
    QWidget* build(Screen screen);
    QWidget* subpanel(QWidget* panel);

    OnboardingModel& m_model;
    QPointer<PermissionsRefresh> m_refresh;
    std::function<std::vector<PermissionRow>()> m_rows;
    std::function<KeySource()> m_keys;
    Screen m_screen {Screen::stepFrame};
    QWidget* m_current {nullptr};
};

} // namespace zorvi::app

#pragma once

#include "Interface/Lang.h"
#include "Onboarding/SignInMethod.h"
#include "Onboarding/WelcomeEvent.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace zorvi::app {

class PlainButton;
class RingSpinner;
class TermsLine;
class TextLabel;
class WelcomeModel;

// The whole content of the sign-in window, 520 × 560: the method choice
// (also while a method's check runs and after the provider did not answer),
// the wait while the user signs in in the browser, and the confirmation. It
// draws its model's step, redraws whenever the step is assigned, and turns
// every button into an event; it decides nothing itself.
class WelcomeView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize windowSize {520, 560};

    WelcomeView(WelcomeModel* model, Lang lang, QWidget* parent = nullptr);

    // What the current screen shows, for the window and its tests.
    const QList<PlainButton*>& methodButtons() const { return m_methods; }
    PlainButton* retryButton() const { return m_retry; }
    PlainButton* reopenButton() const { return m_reopen; }
    PlainButton* cancelButton() const { return m_cancel; }
    PlainButton* continueButton() const { return m_continue; }
    TextLabel* message() const { return m_message; }
    TermsLine* terms() const { return m_terms; }
    QWidget* offlineNotice() const { return m_offline; }
    QWidget* privacyLine() const { return m_privacy; }
    QList<RingSpinner*> spinners() const;

    QSize sizeHint() const override { return windowSize; }

Q_SIGNALS:
    void eventSent(const zorvi::WelcomeEvent& event);
    void linkActivated(const QUrl& address);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* welcomeScreen();
    QWidget* waitingScreen();
    QWidget* signedInScreen(const std::optional<std::string>& email);
    PlainButton* methodButton(SignInMethod method);
    QWidget* offline(bool checking);
    void send(WelcomeEvent event);

    QPointer<WelcomeModel> m_model;
    Lang m_lang;
    QWidget* m_screen {nullptr};
    QList<PlainButton*> m_methods;
    PlainButton* m_retry {nullptr};
    PlainButton* m_reopen {nullptr};
    PlainButton* m_cancel {nullptr};
    PlainButton* m_continue {nullptr};
    TextLabel* m_message {nullptr};
    TermsLine* m_terms {nullptr};
    QWidget* m_offline {nullptr};
    QWidget* m_privacy {nullptr};
};

} // namespace zorvi::app

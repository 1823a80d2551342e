#pragma once

#include "Onboarding/SignInMethod.h"

#include <QColor>
#include <QWidget>

namespace zorvi::app {

// The mark of a sign-in provider on its button, drawn as vector shapes: the
// four-colour "G" (18 × 18) or the fruit (16, in the button's content colour).
// The e-mail method shows the kit's envelope symbol instead.
class ProviderMark final : public QWidget {
    Q_OBJECT

public:
    ProviderMark(SignInMethod method, QColor colour, QWidget* parent = nullptr);

    static void paintGoogle(QPainter& painter, const QRectF& box);
    static void paintApple(QPainter& painter, const QRectF& box, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SignInMethod m_method;
    QColor m_colour;
};

} // namespace zorvi::app

#pragma once

#include "IndicatorModel/PillHover.h"
#include "Interface/Lang.h"

#include <QAbstractButton>
#include <QColor>
#include <optional>

namespace zorvi::app {

class IndicatorModelObject;

// A button of a notice or milestone card: a semibold title that never wraps
// on a filled shape that is also its click area, reporting the pointer over
// it as the model's hover.
class CardButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QColor fill;
        QColor title;
        int height {28};
        int padding {12};
        // Corner radius; none for a capsule.
        std::optional<double> radius {};
        double englishSize {12.5};
        double arabicSize {13};
        // The professional network's "in" square before the title.
        bool networkLogo {false};
    };

    CardButton(QString title, Lang lang, Look look, IndicatorModelObject& model, std::optional<PillHover> hover,
        QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont titleFont() const;

    Lang m_lang;
    Look m_look;
    IndicatorModelObject& m_model;
    std::optional<PillHover> m_hover;
};

} // namespace zorvi::app

#pragma once

#include "Kit/Theme/ColourRole.h"
#include "Kit/Text/TextFace.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace zorvi::app {

// A short text on a filled rounded rectangle, at its natural size: a chip, a
// tooltip or a tag. The padding is the same on both sides; a fixed height
// centres the text in it.
class FilledTag final : public QWidget {
    Q_OBJECT

public:
    struct Look {
        TextFace face;
        ColourRole text;
        ColourRole fill;
        double corner {6};
        double hPadding {9};
        double vPadding {0};
        // None: the text's height and the vertical padding.
        std::optional<double> height {};
        // Another typeface at the face's size and weight (a monospaced tag).
        std::optional<QString> family {};
    };

    FilledTag(QString text, Look look, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    Look m_look;
};

} // namespace zorvi::app

#pragma once

#include <QWidget>

namespace zorvi::app {

// The floating indicator's character at rest, as the wizard shows where it
// lives: the first listening frame, fitted into 1.738 × `height`, faded to
// `opacity`; without the frames, a red-orange capsule of 80 % of that frame.
class CharacterRest final : public QWidget {
    Q_OBJECT

public:
    CharacterRest(double height, double opacity, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Whether the character's frame was found (else the capsule is drawn).
    bool hasFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame() const;

    double m_height;
    double m_opacity;
};

} // namespace zorvi::app

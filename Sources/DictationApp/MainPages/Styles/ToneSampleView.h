#pragma once

#include "Settings/ToneSample.h"
#include "Settings/ToneSamples.h"

#include <QWidget>

class QPainter;

namespace zorvi::app {

struct Palette;

// A small picture of how a tone's Arabic sample reads where it is written: a
// chat bubble, a message of a work chat, the body of an e-mail or a line of a
// document. It takes the full width and a fixed height, and cuts off what
// does not fit; the samples always read right to left, and only the chat
// bubble's side follows the interface language.
class ToneSampleView final : public QWidget {
    Q_OBJECT

public:
    ToneSampleView(ToneSamples::Shape shape, ToneSample sample, bool big, QWidget* parent = nullptr);

    ToneSamples::Shape shape() const { return m_shape; }
    // The box's fixed height: 150 large, else 128 for an e-mail and 96 for the others.
    static int boxHeight(ToneSamples::Shape shape, bool big);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintChat(QPainter& painter, const QRectF& area, const Palette& palette, bool arabicInterface) const;
    void paintWorkMessage(QPainter& painter, const QRectF& area, const Palette& palette) const;
    void paintEmail(QPainter& painter, const QRectF& area, const Palette& palette) const;
    void paintDocument(QPainter& painter, const QRectF& area, const Palette& palette) const;

    ToneSamples::Shape m_shape;
    ToneSample m_sample;
    bool m_big;
};

} // namespace zorvi::app

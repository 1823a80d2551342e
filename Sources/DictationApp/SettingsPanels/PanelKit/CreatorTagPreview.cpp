/*
 * Paints the pill and a round face, and leaves the text to a child label placed by the layout. The
 * constructor reserves room for the face with the same 8 px inset and face size that paintEvent
 * draws with, so the two must change together.
 */
#include "SettingsPanels/PanelKit/CreatorTagPreview.h"

#include "Kit/Drawing/Illustration.h"
#include "Kit/Text/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

namespace {

constexpr int creatorTagFace = 12;

} // namespace

CreatorTagPreview::CreatorTagPreview(QString text, QWidget* parent)
    : QWidget(parent)
    , m_label(
          new TextLabel(std::move(text), TextFace::fixed(11.5, 12.5, FontWeight::regular), ColourRole::always(ink())))
{
    auto* row = new QHBoxLayout(this);
    // The face is painted in the leading room.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // 8 + 12 + 5 = 25 px before the text: the pill's inset, the face, and the gap after it.
    row->addSpacing(8 + creatorTagFace + 5);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CreatorTagPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    const QRectF pill = rect();
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // The layout mirrors itself right to left, but painted coordinates do not. A pill 100 wide
    // then puts the face at 100 - 8 - 12 = 80.
    const double faceLeft = layoutDirection() == Qt::RightToLeft ? width() - 8 - creatorTagFace : 8;
    const QRectF face(faceLeft, (height() - creatorTagFace) / 2.0, creatorTagFace, creatorTagFace);
    QPainterPath circle;
    circle.addEllipse(face);
    // The clip trims the face to the circle; it comes after the pill, which must be drawn whole.
    painter.setClipPath(circle);
    Illustration::paintFace(painter, face, true);
}

} // namespace zorvi::app

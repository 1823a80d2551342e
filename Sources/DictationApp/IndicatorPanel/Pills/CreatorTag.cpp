/*
 * Lays out a face, a text and a dot in a row, once, in the constructor. Language, face image and
 * width are all taken from the model there, so a later change of any of them needs a new tag. The
 * two small widgets only paint themselves and hold no link to the model.
 */
#include "IndicatorPanel/Pills/CreatorTag.h"

#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Look/PillText.h"
#include "Interface/L10n.h"
#include "Models/IndicatorModelObject.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorvi::app {

namespace {

// The character's first listening frame fitted into 21 × 21 on a 24 × 24 disc.
class CreatorFace final : public QWidget {
public:
    CreatorFace(QImage face, QWidget* parent)
        : QWidget(parent)
        , m_face(std::move(face))
    {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(249, 247, 245));
        painter.drawEllipse(QRectF(rect()));
        // Without an image the pale disc stays empty.
        if (m_face.isNull())
            return;
        // The longer side becomes 21 and the other follows: a 60 × 35 image becomes 21 × 12.25,
        // placed at 1.5 from the left and 5.875 from the top.
        const QSizeF fitted = QSizeF(m_face.size()).scaled(QSizeF(21, 21), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((24 - fitted.width()) / 2, (24 - fitted.height()) / 2), fitted), m_face);
    }

private:
    QImage m_face;
};

// A steady dot: it has no timer and looks the same on every paint.
class RecordingDot final : public QWidget {
public:
    explicit RecordingDot(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink::rec());
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

CreatorTag::CreatorTag(IndicatorModelObject& model, QWidget* parent)
    : PillWidget(PillOutline {}, parent)
{
    const IndicatorModel& core = model.model();
    const Lang lang = core.lang();
    const Qt::LayoutDirection direction = lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    // Covers the children too: the pointer acts on whatever lies beneath the tag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    // QMargins takes left, top, right, bottom, so the sides are swapped by hand. The face's end
    // gets 4, equal to the room above and below it: (32 - 24) / 2.
    row->setContentsMargins(direction == Qt::RightToLeft ? QMargins(12, 0, 4, 0) : QMargins(4, 0, 12, 0));
    const auto& listening = model.frames().manifest().listening;
    // The list is tested first because front() on an empty one is undefined; the null image then
    // reaches CreatorFace, which handles it.
    const QImage face = listening.empty() ? QImage() : model.frames().image(listening.front(), core.hiDPI());
    row->addWidget(new CreatorFace(face, this), 0, Qt::AlignVCenter);
    const std::string_view text = L10n::t(K::creatorTag, lang);
    row->addWidget(
        new PillText(qtText(text), lang,
            {.englishSize = 12.5, .arabicSize = 13.5, .weight = FontWeight::medium, .colour = Ink::text()}, this),
        0, Qt::AlignVCenter);
    row->addWidget(new RecordingDot(this), 0, Qt::AlignVCenter);
    // Taken after the last item is added. The fixed parts come to 4 + 24 + 8 + 8 + 6 + 12 = 62,
    // and the text's width is added to that.
    setFixedSize(row->sizeHint().width(), 32);
}

} // namespace zorvi::app

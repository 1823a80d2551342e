/*
 * Draws a shortcut as a clickable box and passes clicks on as signals; it does not start or stop a
 * recording itself. What it shows is settled in the constructor: recording wins over the caps, and
 * an empty chord gets the text for none. BoxFrame paints the surface, the button on it takes the
 * clicks, and the recorder lies under the button.
 */
#include "MainPages/Transforms/ShortcutBox.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Transforms/RemoveMark.h"
#include "SettingsPanels/PanelKit/ShortcutRecorder.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

// One key of the chord in the box.
class BoxCap final : public QWidget {
public:
    explicit BoxCap(QString text)
        : m_text(std::move(text))
    {
        // Lets a click on a cap fall through to the button that holds it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetricsF metrics(font13());
        // A short name still gets a cap 24 wide: an advance of 9.3 gives 10 + 12 = 22, so 24 wins,
        // while 30.2 gives 31 + 12 = 43.
        setFixedSize(std::max(24, static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))) + 12), 26);
    }

    // Measuring and painting share this font, so the name fits the cap that was sized for it.
    static QFont font13() { return TextFace::fixed(13, FontWeight::regular).font(Lang::en); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Palette& palette = ThemeContext::of(this).palette();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.fillPath(shape, palette.sidebar);
        painter.setPen(QPen(palette.control, 1));
        painter.drawPath(shape);
        painter.setFont(font13());
        painter.setPen(palette.text);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The box's look: the window colour, the outline, and the ring while recording.
class BoxFrame final : public QWidget {
public:
    explicit BoxFrame(bool recording)
        : m_recording(recording)
    { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Palette& palette = ThemeContext::of(this).palette();
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        // Drawn before the fill, which then covers the inner 3 of the 6-wide pen and leaves the
        // outer 3 as the ring.
        if (m_recording) {
            painter.setPen(QPen(palette.focusRing, 6));
            painter.drawPath(shape);
        }
        painter.fillPath(shape, palette.window);
        QPainterPath edge;
        edge.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(QPen(m_recording ? palette.accent : palette.control, 1));
        painter.drawPath(edge);
    }

private:
    bool m_recording;
};

} // namespace

ShortcutBox::ShortcutBox(QStringList caps, bool recording, Texts texts, QWidget* parent)
    : QWidget(parent)
    , m_recording(recording)
    , m_box(new PlainButton(texts.label))
    , m_recorder(new ShortcutRecorder)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* frame = new BoxFrame(recording);
    auto* frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(0, 0, 0, 0);
    frameRow->addWidget(m_box);
    m_box->setAccessibleName(texts.label);
    m_box->setCursor(Qt::PointingHandCursor);
    m_box->setMinimumHeight(34 + 6);
    m_box->setLayoutDirection(Qt::LeftToRight);
    // The 3 steps over the frame's room for the ring and the 4 is padding inside the outline. A
    // text gets 6 more at each side below, 13 in all.
    m_box->row()->setContentsMargins(3 + 4, 3 + 4, 3 + 4, 3 + 4);
    m_box->row()->setSpacing(4);
    if (recording || caps.isEmpty()) {
        auto* label = new TextLabel(recording ? texts.pressKeys : texts.none, TextFace::style(TextStyle::caption),
            ColourRole::of(&Palette::textMuted));
        m_box->row()->setContentsMargins(3 + 4 + 6, 3 + 4, 3 + 4 + 6, 3 + 4);
        m_box->add(label, Qt::AlignCenter);
    } else {
        for (const QString& cap : caps)
            m_box->add(new BoxCap(cap), Qt::AlignCenter);
    }
    // Behind the box: it holds the keyboard focus while a chord is recorded.
    m_recorder->setParent(frame);
    // A child added after the button would otherwise stack above it.
    m_recorder->lower();
    m_recorder->setActive(recording);
    connect(m_box, &QAbstractButton::clicked, this, &ShortcutBox::boxClicked);
    row->addWidget(frame);
    // In the other cases m_remove stays null, so users of removeButton must test it.
    if (!recording && !caps.isEmpty()) {
        m_remove = RemoveMark::make(texts.remove, [this] { Q_EMIT removeClicked(); });
        row->addWidget(m_remove, 0, Qt::AlignVCenter);
    }
}

} // namespace zorvi::app

#pragma once

#include "IndicatorModel/IndicatorModel.h"
#include "IndicatorPanel/Look/PillText.h"
#include "IndicatorPanel/Pills/IndicatorIcon.h"
#include "IndicatorPanel/Pills/StyleButton.h"
#include "IndicatorPanel/Pills/VoiceWave.h"
#include "IndicatorPanel/Pills/WritingDots.h"
#include "Support/Clock.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class QHBoxLayout;

namespace zorvi::app {

class IndicatorModelObject;

// The floating indicator's whole view, drawn from one model: the character
// and beside it what the state calls for (the wave or the writing dots, the
// rest hint, the style button, the controls, the creator tag, a small text
// capsule), a popover above (the transform picker or the style menu) and a
// card next to it. The row turns toward the open side of the screen; every
// text group runs in the interface language's direction. The view takes its
// own fitting size, 28 points of padding all round, so the character's
// centre is always 58 points from the leading edge and 50 from the bottom.
// It reports which rectangles take clicks and where the hover region is.
class CharacterIndicatorView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 28;
    static constexpr int rowHeight = 44;

    explicit CharacterIndicatorView(IndicatorModelObject& model, Now now = systemNow(), QWidget* parent = nullptr);
    ~CharacterIndicatorView() override;

    // The rectangles that take clicks, in the view's coordinates, in view order
    // (the character's ellipse comes on top of these, see `iconRect`).
    QList<QRectF> hotRects() const;
    // The icon row while the controls show, else none.
    std::optional<QRectF> hoverRect() const;
    // The character's 60 × 35 area.
    QRectF iconRect() const;
    QPointF characterCentre() const { return iconRect().center(); }

    IndicatorIcon* icon() const { return m_icon; }
    QWidget* popover() const { return m_popover; }
    QWidget* card() const { return m_card; }
    QWidget* controls() const { return m_controls; }
    StyleButton* styleButton() const { return m_styleButton; }
    QWidget* restHint() const { return m_restHint; }
    QWidget* smallCapsule() const { return m_smallCapsule; }
    QWidget* creatorTag() const { return m_creatorTag; }
    VoiceWave* wave() const { return m_wave; }
    WritingDots* dots() const { return m_dots; }
    // How many times the view was laid out from scratch.
    int rebuilds() const { return m_rebuilds; }
    // The resting character's brightening under the pointer, 0 to 1, and
    // whether it is still fading (its timer runs only then).
    double restHighlight() const { return m_restHighlight; }
    bool fading() const { return m_restFade.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    // The view was laid out anew: its size, hot rectangles or hover rectangle may have changed.
    void laidOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void published(IndicatorModel::Field field);
    void frameChanged();
    void rebuild();
    QWidget* buildPopover(QWidget* parent);
    void buildBeside(QWidget* row, QHBoxLayout* items);
    QWidget* buildSmallCapsule(QWidget* parent);
    QWidget* buildCard(QWidget* parent);
    QRectF inView(const QWidget* widget) const;
    void followRestHover();

    IndicatorModelObject& m_model;
    Now m_now;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_iconRow;
    QPointer<IndicatorIcon> m_icon;
    QPointer<QWidget> m_popover;
    QPointer<QWidget> m_card;
    bool m_cardHot {false};
    QPointer<QWidget> m_controls;
    QPointer<StyleButton> m_styleButton;
    QPointer<QWidget> m_restHint;
    QPointer<QWidget> m_smallCapsule;
    QPointer<QWidget> m_creatorTag;
    QPointer<VoiceWave> m_wave;
    QPointer<WritingDots> m_dots;
    // What the current layout was built for, to tell a new frame from a new layout.
    bool m_builtControls {false};
    bool m_builtWave {false};
    bool m_builtDots {false};
    bool m_builtMenuOpen {false};
    int m_rebuilds {0};
    // The rest hint and the resting character fade in and out over 0.15 s.
    QVariantAnimation m_restFade;
    double m_restHighlight {0};
    QPointer<PillText> m_restHintText;
};

} // namespace zorvi::app

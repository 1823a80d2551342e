/*
 * Builds a clickable link out of child widgets: a text label and, on request, a chevron. The
 * children do the drawing and let the mouse through, so the button beneath them gets the clicks.
 * The fixed size policy holds the link to the layout's size hint.
 */
#include "OnboardingWindow/Steps/StepLink.h"

#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "OnboardingWindow/Steps/StepText.h"

#include <QHBoxLayout>

namespace zorvi::app {

StepLink::StepLink(QString title, Chevron chevron, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(new TextLabel(title, StepText::body(FontWeight::semibold), ColourRole::of(&Palette::accentInk), this))
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    if (chevron == Chevron::forward) {
        auto* symbol = new SymbolView("chevron.right", 9, ColourRole::of(&Palette::accentInk), this);
        symbol->setArabicSymbol("chevron.left");
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(symbol, 0, Qt::AlignVCenter);
    }
}

QSize StepLink::sizeHint() const
{
    return layout()->sizeHint();
}

// QAbstractButton leaves this pure virtual, so it must be defined; it is empty because the
// children paint themselves.
void StepLink::paintEvent(QPaintEvent*)
{ }

} // namespace zorvi::app

/*
 * Puts the header together once, in the constructor: the back button on its own line, then a row
 * with the title and the optional status. The text is fixed from then on through this class, and a
 * back click runs the given callback, which decides what happens next.
 */
#include "MainPages/Transforms/TransformsSubHeader.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

// backTitle is copied into the button and not moved, because the visible label and the accessible
// name still need it below.
TransformsSubHeader::TransformsSubHeader(QString backTitle, QString title, std::optional<QString> status, bool statusOk,
    std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_back(new PlainButton(backTitle))
    , m_title(new TextLabel(std::move(title), TextFace::style(TextStyle::pageTitle), ColourRole::of(&Palette::text)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    const ColourRole link = ColourRole::of(&Palette::accentInk);
    // Back in the reading direction: the symbol is picked by language and not mirrored again.
    auto* chevron = new SymbolView("chevron.left", 11, link);
    chevron->setArabicSymbol("chevron.right");
    m_back->row()->setSpacing(4);
    m_back->add(chevron);
    m_back->add(new TextLabel(backTitle, TextFace::style(TextStyle::body), link));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setAccessibleName(backTitle);
    // The callback must not be empty, since calling an empty std::function throws.
    connect(m_back, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
    column->addWidget(m_back, 0, Qt::AlignLeading);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_title->setOverflow(TextBlock::Overflow::elideEnd);
    // With its width hint ignored and a stretch of 1, the title takes only what the status leaves
    // over and elides when that is too little.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(m_title, 1);
    // Without a status, statusOk has no effect: m_status stays null and m_check stays false.
    if (status) {
        const ColourRole colour = ColourRole::of(statusOk ? &Palette::successInk : &Palette::textMuted);
        auto* statusRow = new QHBoxLayout;
        statusRow->setSpacing(5);
        if (statusOk) {
            statusRow->addWidget(new SymbolView("checkmark", 10.5, colour));
            m_check = true;
        }
        m_status = new TextLabel(*status, TextFace::style(TextStyle::caption), colour);
        statusRow->addWidget(m_status);
        titleRow->addLayout(statusRow);
    }
    column->addLayout(titleRow);
}

} // namespace zorvi::app

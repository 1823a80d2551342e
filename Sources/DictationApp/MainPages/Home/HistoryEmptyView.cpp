/*
 * Stacks the face picture above one centred, wrapped line of text and keeps no state beyond that
 * label. The text is supplied by the caller.
 */
#include "MainPages/Home/HistoryEmptyView.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Home/FaceTile.h"
#include "Onboarding/PermissionSetup.h"
#include "QtSupport/LocalText.h"

#include <QVBoxLayout>

namespace zorvi::app {

// The line heights follow from the sizes: 15 * 1.25 + 6 = 24.75 for English and 16 * 1.25 + 6 = 26
// for Arabic. The label starts without a parent and becomes the view's child when the column takes
// it in.
HistoryEmptyView::HistoryEmptyView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_line(new TextLabel(text,
          TextFace {
              .english = {.size = 15, .weight = FontWeight::regular, .line = 15 * 1.25 + 6},
              .arabic = {.size = 16, .weight = FontWeight::regular, .line = 16 * 1.25 + 6},
          },
          ColourRole::of(&Palette::textSecondary)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 18, 0, 18);
    column->setSpacing(14);
    column->addWidget(new FaceTile(132, 24), 0, Qt::AlignHCenter);
    m_line->setWrap(TextBlock::Wrap::words);
    // A command to copy, where the line names one, stays whole on its line.
    m_line->setUnbroken(QStringLiteral("\"%1\"").arg(qtText(PermissionSetup::handsFreeCommand)));
    m_line->setAlignment(Qt::AlignHCenter);
    m_line->setMaximumWidth(static_cast<int>(lineWidth));
    column->addWidget(m_line, 0, Qt::AlignHCenter);
}

} // namespace zorvi::app

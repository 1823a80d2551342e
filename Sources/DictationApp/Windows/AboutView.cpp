/*
 * Builds the about card in its constructor as one centred column: icon, name, version line and
 * close button. The language is read only there, so showing another language takes a new card. The
 * close button is also handed to the base class, apart from its place in the column.
 */
#include "Windows/AboutView.h"

#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/AppIconView.h"
#include "Kit/Text/TextLabel.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QVBoxLayout>

namespace zorvi::app {

AboutView::AboutView(const QString& version, Lang lang, QWidget* parent)
    : WindowCard(cardWidth, parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(28, 32, 28, 22);
    stack->setSpacing(6);
    // The shadow's alpha is a quarter of 255, 63.75, which the cast cuts to 63.
    stack->addWidget(
        new AppIconView(64, Shadow {QColor(199, 62, 29, static_cast<int>(0.25 * 255)), 4, QPointF(0, 3)}, this), 0,
        Qt::AlignHCenter);
    stack->addSpacing(10);
    auto* name = new TextLabel(
        QStringLiteral("Zorvi"), TextFace::fixed(18, 22, FontWeight::semibold), ColourRole::of(&Palette::text), this);
    name->setAlignment(Qt::AlignHCenter);
    stack->addWidget(name);
    // The version is a number: it keeps its own order inside Arabic text.
    auto* versionLine = new TextLabel(
        localText(K::version, lang) + QLatin1Char(' ') + qtText(BidiText::isolateLTR(version.toStdString())),
        TextFace::fixed(12.5, 15, FontWeight::regular), ColourRole::of(&Palette::textMuted), this);
    versionLine->setAlignment(Qt::AlignHCenter);
    // The object name finds this label whatever language its text is in.
    versionLine->setObjectName(QStringLiteral("version"));
    stack->addWidget(versionLine);
    stack->addSpacing(16);

    auto* close = new AppButton(
        localText(K::close, lang), {.kind = AppButtonStyle::Kind::primary, .height = 32, .hPadding = 22}, this);
    close->setObjectName(QStringLiteral("close"));
    setCloseButton(close);
    stack->addWidget(close, 0, Qt::AlignHCenter);
}

} // namespace zorvi::app

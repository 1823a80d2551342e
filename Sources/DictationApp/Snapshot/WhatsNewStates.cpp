/*
 * Makes two What's New images: the last bundled entry in a cell with drawn title circles, and a
 * fixed one-line card. The bundled list is read when the image is built, and a list that is
 * absent, unreadable or empty gives a placeholder entry, so there is still a card to draw. The
 * cell lets the card fill it, puts the circles on top and clips both to rounded corners.
 */
#include "Snapshot/WhatsNewStates.h"

#include "Platform/System/BundleResources.h"
#include "Snapshot/Samples/SampleVersion.h"
#include "Support/FileContents.h"
#include "Updates/WhatsNew.h"
#include "Windows/WhatsNewView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

namespace {

// Above the card: its painting is clipped, the circles are not part of it.
class TitleCircles final : public QWidget {
public:
    explicit TitleCircles(QWidget* parent)
        : QWidget(parent)
    {
        // The circles lie over the card, so the mouse must reach what is below them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // 16 of padding, three circles of 12 with two gaps of 8, and 16 again make 84 by 44. The
        // circles start at x = 16, 36 and 56, so these numbers must match those in `paintEvent`.
        setFixedSize(16 + 3 * 12 + 2 * 8 + 16, 16 + 12 + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int index = 0; index < 3; ++index) {
            painter.setBrush(index == 0 ? QColor(255, 95, 87) : QColor(217, 212, 207));
            painter.drawEllipse(QRectF(16 + index * (12 + 8), 16, 12, 12));
        }
    }
};

WhatsNewEntry missingEntry()
{
    return {"?", {"WhatsNew.json missing"}, {"WhatsNew.json missing"}};
}

} // namespace

WhatsNewEntry WhatsNewStates::bundledWhatsNew(const std::optional<std::filesystem::path>& file)
{
    if (!file)
        return missingEntry();
    const std::optional<std::string> text = FileContents::read(*file);
    if (!text)
        return missingEntry();
    const std::vector<WhatsNewEntry> entries = WhatsNew::decode(*text);
    // The empty case is tested first because `back()` on an empty vector is undefined.
    return entries.empty() ? missingEntry() : entries.back();
}

WhatsNewCell::WhatsNewCell(const WhatsNewEntry& entry, Lang lang, QWidget* parent)
    : QWidget(parent)
{
    setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* card = new WhatsNewView(entry, lang);
    // Only the circles keep to the left: the card reads in its own language's direction.
    card->setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    row->addWidget(card);
    auto* circles = new TitleCircles(this);
    circles->move(0, 0);
    // Card and circles are siblings in the cell, so their stacking order decides which one is
    // painted on top.
    circles->raise();
}

void WhatsNewCell::resizeEvent(QResizeEvent*)
{
    // The corners outside the rounded card stay clear.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 12, 12);
    // The mask is in the widget's own pixels, so it is made again for each new size. It is one bit
    // deep, which gives the corners a hard edge.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

std::vector<SnapshotState> WhatsNewStates::states()
{
    return {
        {"whatsnew", QSize(0, 0),
            [](SettingsStoreObject&, Lang lang) {
                return new WhatsNewCell(bundledWhatsNew(BundleResources::file("WhatsNew.json")), lang);
            }},
        {"gallery-whatsnew-one-line", QSize(WhatsNewView::cardWidth, 0),
            [](SettingsStoreObject&, Lang lang) {
                return new WhatsNewView(
                    WhatsNewEntry {sampleVersion(), {"Fixes a crash on start."}, {"إصلاح تعطّل عند البدء."}}, lang);
            }},
    };
}

} // namespace zorvi::app

/*
 * Stacks captioned samples from top to bottom over the theme's window colour. Callers add rows one
 * after another, and their order of calls is the order on the sheet.
 */
#include "Snapshot/GalleryPage.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

TextLabel* galleryCaption(const QString& caption, QWidget* parent)
{
    return new TextLabel(caption, TextFace::style(TextStyle::footnote), ColourRole::of(&Palette::textMuted), parent);
}

} // namespace

GalleryPage::GalleryPage(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(24, 20, 24, 24);
    m_rows->setSpacing(14);
}

void GalleryPage::addRow(const QString& caption, const QList<QWidget*>& samples)
{
    m_rows->addWidget(galleryCaption(caption, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    for (QWidget* sample : samples)
        row->addWidget(sample, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the samples together at the leading edge.
    row->addStretch(1);
    // Joining the page's layout is also what makes the samples children of the page, so the page
    // deletes them.
    m_rows->addLayout(row);
}

void GalleryPage::addWide(const QString& caption, QWidget* sample)
{
    m_rows->addWidget(galleryCaption(caption, this));
    m_rows->addWidget(sample);
}

void GalleryPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeContext::of(this).palette().window);
}

} // namespace zorvi::app

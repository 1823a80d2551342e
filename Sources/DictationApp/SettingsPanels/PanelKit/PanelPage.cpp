/*
 * Puts a header made from the title over the given content in one column, with a trailing stretch
 * to take spare height.
 */
#include "SettingsPanels/PanelKit/PanelPage.h"

#include "SettingsPanels/PanelKit/PanelHeader.h"

#include <QVBoxLayout>

namespace zorvi::app {

PanelPage::PanelPage(QString title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_header(new PanelHeader(std::move(title)))
    , m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_header);
    // Adding the content makes it a child of the page, which then deletes it.
    column->addWidget(m_content);
    column->addSpacing(24 - column->spacing());
    column->addStretch(1);
}

} // namespace zorvi::app

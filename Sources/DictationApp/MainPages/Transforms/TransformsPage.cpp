#include "MainPages/Transforms/TransformsPage.h"

#include "MainPages/Transforms/NaturalTextBox.h"
#include "MainPages/Transforms/PolishOptionsView.h"
#include "MainPages/Transforms/TransformEditorView.h"
#include "MainPages/Transforms/TransformsList.h"
#include "Models/TransformsPageModel.h"
#include "TransformsPage/TransformsPageState.h"

#include <QApplication>

namespace zorvi::app {

namespace {

// The text box holding the focus inside the screen, if any.
NaturalTextBox* focusedBox(QWidget* screen)
{
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr && widget != screen;
         widget = widget->parentWidget())
        if (auto* box = qobject_cast<NaturalTextBox*>(widget))
            return screen != nullptr && screen->isAncestorOf(box) ? box : nullptr;
    return nullptr;
}

} // namespace

TransformsPage::TransformsPage(TransformsPageModel& page, QWidget* parent)
    : RebuildingView(parent)
    , m_page(page)
{
    rebuild();
    // Built once the event that changed the model is over: a control may change it from its own click or key.
    connect(&m_page, &TransformsPageModel::changed, this, [this] { rebuildSoon(); });
}

QWidget* TransformsPage::build()
{
    m_focusedBox.clear();
    m_cursor = 0;
    if (NaturalTextBox* box = focusedBox(content())) {
        m_focusedBox = box->objectName();
        m_cursor = box->cursorPosition();
    }
    switch (m_page.state().screen()) {
    case TransformsPageState::Screen::list:
        return new TransformsList(m_page);
    case TransformsPageState::Screen::polish:
        return new PolishOptionsView(m_page);
    case TransformsPageState::Screen::editor:
        return new TransformEditorView(m_page);
    }
    return new TransformsList(m_page);
}

void TransformsPage::replaced()
{
    if (m_focusedBox.isEmpty())
        return;
    if (auto* box = content()->findChild<NaturalTextBox*>(m_focusedBox))
        box->focusAt(m_cursor);
}

} // namespace zorvi::app

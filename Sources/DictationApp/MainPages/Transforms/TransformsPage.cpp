#include "MainPages/Transforms/TransformsPage.h"

#include "MainPages/Transforms/NaturalTextBox.h"
#include "MainPages/Transforms/PolishOptionsView.h"
#include "MainPages/Transforms/TransformEditorView.h"
#include "MainPages/Transforms/TransformsList.h"
#include "Models/TransformsPageModel.h"
#include "TransformsPage/TransformsPageState.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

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
    : QWidget(parent)
    , m_page(page)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    connect(&m_page, &TransformsPageModel::changed, this, [this] { rebuildSoon(); });
}

void TransformsPage::rebuildSoon()
{
    // Built once the event that changed the model is over: a control may change it from its own click or key.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        rebuild();
    });
}

void TransformsPage::rebuild()
{
    QString focusedName;
    int cursor = 0;
    if (NaturalTextBox* box = focusedBox(m_screen)) {
        focusedName = box->objectName();
        cursor = box->cursorPosition();
    }

    QWidget* built = nullptr;
    switch (m_page.state().screen()) {
    case TransformsPageState::Screen::list:
        built = new TransformsList(m_page);
        break;
    case TransformsPageState::Screen::polish:
        built = new PolishOptionsView(m_page);
        break;
    case TransformsPageState::Screen::editor:
        built = new TransformEditorView(m_page);
        break;
    }
    if (m_screen != nullptr) {
        // The focus leaves the old screen without moving to a widget of the new one.
        if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && m_screen->isAncestorOf(focused))
            focused->clearFocus();
        layout()->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_screen = built;
    layout()->addWidget(m_screen);
    if (!focusedName.isEmpty()) {
        if (auto* box = m_screen->findChild<NaturalTextBox*>(focusedName))
            box->focusAt(cursor);
    }
}

} // namespace zorvi::app

#pragma once

#include "Kit/PageKit/RebuildingView.h"
#include "Kit/Text/TextLabel.h"
#include "Models/PageModels.h"
#include "Windows/WindowsTestSupport.h"

#include <QApplication>
#include <QStringList>
#include <memory>

namespace zorvi::test {

// What a panel shows now: a rebuilt panel's earlier content waits hidden until it is deleted.
inline QWidget* shownContent(QWidget* widget)
{
    auto* panel = qobject_cast<app::RebuildingView*>(widget);
    return panel != nullptr ? panel->content() : widget;
}

// The texts of every label a panel shows now, in tree order.
inline QStringList shownTexts(QWidget* panel)
{
    QApplication::processEvents();
    QStringList found;
    for (const app::TextLabel* label : shownContent(panel)->findChildren<app::TextLabel*>())
        found.push_back(label->text());
    return found;
}

// The settings window's page models over the fixture's store, as its panel
// slots hand them to the panels.
class PanelsFixture : public WindowsFixture {
protected:
    // Made anew when the test replaced the store.
    app::PageModels& pages()
    {
        if (!m_pages || m_pagesFor != object.get()) {
            m_pages = std::make_unique<app::PageModels>(*object);
            m_pagesFor = object.get();
        }
        return *m_pages;
    }

private:
    std::unique_ptr<app::PageModels> m_pages;
    const app::SettingsStoreObject* m_pagesFor {nullptr};
};

} // namespace zorvi::test

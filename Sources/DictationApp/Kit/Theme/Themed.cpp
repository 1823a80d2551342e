/*
 * Holds the context of a window tree and passes it on to Qt as palette, direction and locale.
 * `setAppearance` and `setLang` change one half and go through `setContext`, which ignores an
 * equal context.
 */
#include "Kit/Theme/Themed.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/QtPalette.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zorvi::app {

Themed::Themed(ThemeContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    apply();
}

void Themed::setContext(ThemeContext context)
{
    if (context == m_context)
        return;
    // Stored before `apply`, because Qt sends the change events from within it and views then read
    // the new context.
    m_context = context;
    apply();
}

void Themed::setAppearance(Appearance appearance)
{
    setContext({.appearance = appearance, .lang = m_context.lang});
}

void Themed::setLang(Lang lang)
{
    setContext({.appearance = m_context.appearance, .lang = lang});
}

void Themed::setContent(QWidget* content)
{
    if (content == m_content)
        return;
    // Deleting the old content also takes it out of the layout; null leaves the root empty.
    delete m_content;
    m_content = content;
    if (content != nullptr)
        layout()->addWidget(content);
}

bool Themed::isContextChange(const QEvent* event)
{
    const auto type = event->type();
    return type == QEvent::PaletteChange || type == QEvent::LayoutDirectionChange || type == QEvent::LocaleChange;
}

void Themed::apply()
{
    // Qt hands these three down the tree and tells every widget of the change.
    setPalette(qtPalette(m_context.palette()));
    setLayoutDirection(m_context.direction());
    setLocale(m_context.locale());
}

} // namespace zorvi::app

#pragma once

#include "Kit/Theme/ThemeContext.h"

#include <QWidget>

class QEvent;

namespace zorvi::app {

// The root of a window tree (a window's content, a sheet, a snapshot image):
// it holds the tree's `ThemeContext` and gives the tree the matching layout
// direction, locale and Qt palette, so that stock widgets inside follow too.
// Views find it through `ThemeContext::of`. A change reaches every view as
// Qt's palette, direction and locale change events.
class Themed final : public QWidget {
    Q_OBJECT

public:
    explicit Themed(ThemeContext context, QWidget* parent = nullptr);

    const ThemeContext& context() const { return m_context; }
    void setContext(ThemeContext context);
    void setAppearance(Appearance appearance);
    void setLang(Lang lang);

    // Makes `content` the one child, filling the wrapper; a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Whether the event tells a view that its context may have changed: views
    // that cache fonts or sizes drop them and ask for a new layout.
    static bool isContextChange(const QEvent* event);

private:
    void apply();

    ThemeContext m_context;
    QWidget* m_content {nullptr};
};

} // namespace zorvi::app

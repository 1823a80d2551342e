#pragma once

#include <QWidget>

namespace zorvi::app {

class TransformsPageModel;

// The transforms page: the list (auto-apply row and the grid of cards), the
// polish options or the editor of one transform, whichever screen the page
// state holds. It redraws after every change of its model, keeping the
// keyboard focus and the insertion point of the text box being typed in.
class TransformsPage final : public QWidget {
    Q_OBJECT

public:
    explicit TransformsPage(TransformsPageModel& page, QWidget* parent = nullptr);

    // The screen as last drawn.
    QWidget* screen() const { return m_screen; }

private:
    void rebuildSoon();
    void rebuild();
    QWidget* list();

    TransformsPageModel& m_page;
    QWidget* m_screen {nullptr};
    bool m_rebuildQueued {false};
};

} // namespace zorvi::app

#pragma once

#include "Kit/PageKit/RebuildingView.h"

#include <QString>

namespace zorvi::app {

class TransformsPageModel;

// The transforms page: the list (auto-apply row and the grid of cards), the
// polish options or the editor of one transform, whichever screen the page
// state holds. It redraws after every change of its model, keeping the
// keyboard focus and the insertion point of the text box being typed in.
class TransformsPage final : public RebuildingView {
    Q_OBJECT

public:
    explicit TransformsPage(TransformsPageModel& page, QWidget* parent = nullptr);

    // The screen as last drawn.
    QWidget* screen() const { return content(); }

protected:
    QWidget* build() override;
    void replaced() override;

private:
    TransformsPageModel& m_page;
    // The text box that held the focus when the screen was built again, and its insertion point.
    QString m_focusedBox;
    int m_cursor {0};
};

} // namespace zorvi::app

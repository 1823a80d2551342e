#pragma once

#include "Kit/PageKit/RebuildingView.h"

namespace zorvi::app {

class PageTemplate;
class WritingPageModel;

// The writing page: the dialect, the user's spelling pairs, the digits and how
// English words are written, beside a live preview of one Arabic sentence
// written with those choices. Everything comes from the stored profile; each
// click is a write of the store, shown once the store has saved it.
class WritingPage final : public RebuildingView {
    Q_OBJECT

public:
    explicit WritingPage(WritingPageModel& page, QWidget* parent = nullptr);

    PageTemplate* pageTemplate() const { return m_template; }

protected:
    QWidget* build() override;

private:
    WritingPageModel& m_page;
    PageTemplate* m_template {nullptr};
};

} // namespace zorvi::app

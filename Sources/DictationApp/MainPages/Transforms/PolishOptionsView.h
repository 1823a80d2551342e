#pragma once

#include <QWidget>

namespace zorvi::app {

class TransformsPageModel;
class TransformsSubHeader;

// The polish options screen: five style switches, the two rules that are off
// by default, and up to five instructions of the user's own. A switch sends
// its change at once and shows the stored value; the instructions save by
// themselves and report in the status line.
class PolishOptionsView final : public QWidget {
    Q_OBJECT

public:
    explicit PolishOptionsView(TransformsPageModel& page, QWidget* parent = nullptr);

    TransformsSubHeader* header() const { return m_header; }

private:
    TransformsSubHeader* m_header {nullptr};
};

} // namespace zorvi::app

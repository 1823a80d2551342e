#pragma once

#include <QWidget>

namespace zorvi::app {

class TransformsPageModel;

// The list screen of the transforms page: the page banner with its "Try"
// chips, the auto-apply row, and the cards (the five built-ins, the user's
// own transforms, the add card) three to a row.
class TransformsList final : public QWidget {
    Q_OBJECT

public:
    explicit TransformsList(TransformsPageModel& page, QWidget* parent = nullptr);
};

} // namespace zorvi::app

#pragma once

#include "Interface/Lang.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Profile/DictionarySort.h"

#include <QList>
#include <functional>

namespace zorvi::app {

class PlainButton;

// The dictionary's sort menu, drawn over the page under the sort button: one
// item per order, a check mark and a filled row at the chosen one. It keeps
// no state: it shows the order it is given and reports a choice.
class SortMenu final : public RoundedBox {
    Q_OBJECT

public:
    static constexpr int menuWidth = 170;

    SortMenu(DictionarySort chosen, Lang lang, std::function<void(DictionarySort)> choose, QWidget* parent = nullptr);

    const QList<PlainButton*>& items() const { return m_items; }

private:
    QList<PlainButton*> m_items;
};

} // namespace zorvi::app

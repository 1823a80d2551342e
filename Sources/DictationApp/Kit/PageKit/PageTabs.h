#pragma once

#include <QStringList>
#include <functional>

namespace zorvi::app {

// The tab row of a page: its titles in order, the index of the current one,
// and what a press on a tab does (it is told the index, also of the current tab).
struct PageTabs {
    QStringList titles;
    int selected {0};
    std::function<void(int)> onSelect {};
};

} // namespace zorvi::app

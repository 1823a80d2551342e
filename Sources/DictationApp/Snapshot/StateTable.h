#pragma once

#include "Snapshot/SnapshotState.h"
#include "Snapshot/TableState.h"

#include <string>
#include <vector>

namespace zorvi::app {

// The main state table: the states of the main and settings windows, in
// their order ("home-…", "dictionary-…", "snippets-…", "writing-…",
// "transforms-…", "style-…", "template-…", "insights-…", "settings-…",
// "general-…", "account-…", "linkedin-…"). A row without a setup names a
// state whose page or panel is not built yet: it is listed, not drawn.
namespace StateTable {

struct Row {
    std::string name;
    TableSetup setup;
};

std::vector<Row> rows();
// The rows that are drawn, as the driver draws them.
std::vector<SnapshotState> states();
// The names of the rows not drawn yet.
std::vector<std::string> notYetRendered();

} // namespace StateTable

} // namespace zorvi::app

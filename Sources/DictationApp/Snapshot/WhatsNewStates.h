#pragma once

#include "Snapshot/SnapshotState.h"
#include "Updates/WhatsNewEntry.h"

#include <QWidget>
#include <filesystem>
#include <optional>
#include <vector>

namespace zorvi::app {

// The What's New card ("whatsnew") of the newest entry the application
// ships, in a cell with a window's three title-bar circles; the developers'
// one-line card under "gallery-whatsnew-".
namespace WhatsNewStates {

std::vector<SnapshotState> states();

// The last entry of the What's New list at `file`; without a readable,
// non-empty list, version "?" with the one line "WhatsNew.json missing".
WhatsNewEntry bundledWhatsNew(const std::optional<std::filesystem::path>& file);

} // namespace WhatsNewStates

// The card with three circles over its top-left corner (red, then two
// greys), left to right in both languages, its corners rounded by 12 points.
class WhatsNewCell final : public QWidget {
public:
    WhatsNewCell(const WhatsNewEntry& entry, Lang lang, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace zorvi::app

#pragma once

#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"
#include "Snapshot/SnapshotFailure.h"
#include "Snapshot/SnapshotState.h"

#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zorvi::app {

// What one snapshot run did.
struct SnapshotRun {
    int written {0};
    std::vector<SnapshotFailure> failures;
    bool succeeded() const { return failures.empty(); }
};

// The snapshot driver: every named screen state, in English then Arabic,
// light then dark, drawn from sample data into PNG files named
// "<state>-<en|ar>-<light|dark>.png", straight into one folder.
class Snapshot {
public:
    // A group of states drawn one after another, and the files it draws itself.
    struct Group {
        const char* title;
        std::function<std::vector<SnapshotState>()> states;
        std::function<std::vector<SnapshotFiles>()> files {};
    };

    // Every state is drawn in English, then Arabic; light, then dark.
    static constexpr std::array<Lang, 2> langs {Lang::en, Lang::ar};
    static constexpr std::array<Appearance, 2> appearances {Appearance::light, Appearance::dark};

    // The filter: "SNAPSHOT_ONLY" holds comma-separated name prefixes; empty
    // pieces are dropped, nothing is trimmed, case counts. Unset or empty
    // selects everything; a value of commas alone selects nothing.
    static bool wanted(std::string_view name, std::optional<std::string_view> filter);
    // The same, with the filter of this process's environment.
    static bool wanted(std::string_view name);
    static std::optional<std::string> environmentFilter();

    static QString fileName(std::string_view state, Lang lang, Appearance appearance);

    // The main state table's rules: a state whose name begins with "general",
    // "account", "settings-" or "linkedin-" is drawn in the settings window
    // (760 × 600), every other in the main window (1000 × 700, or 880 × 700
    // for the narrowest-window states); a few are drawn scrolled to their end.
    static bool inSettingsWindow(std::string_view name);
    static bool scrolledToEnd(std::string_view name);
    static QSize mainTableFrame(std::string_view name);

    // The groups in the order they are drawn.
    static std::vector<Group> groups();
    // The named states whose views are not built yet: listed here, drawn by no group.
    static std::vector<std::string> notYetRendered();

    // Draws every wanted state of the groups into `folder` (made when
    // missing). A folder that cannot be made ends the run at once; an image
    // that fails is reported and the run goes on. `progress` hears of each file.
    static SnapshotRun renderAll(const QString& folder, std::optional<std::string_view> filter,
        const std::vector<Group>& groups, const std::function<void(const QString& path)>& progress = {});
};

} // namespace zorvi::app

#pragma once

#include "Insights/InsightsKind.h"
#include "Insights/InsightsModel.h"
#include "Insights/UseLevel.h"
#include "Interface/K.h"
#include "Interface/Lang.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

// What the five cards of the insights page's usage tab say, decided once from
// the insights record: which figures stand as grey bars while the record is a
// placeholder, which line stands under the gauge, which rows and texts the
// fixes, kinds and streak cards hold. The cards only lay these out.
struct InsightsUsage {
    struct Speed {
        // The gauge's fill: the share of typists slower than the user, 0 without a place.
        double fraction {0};
        // The number in the gauge; none draws a dash (or the grey bar while a placeholder).
        std::optional<std::string> value {};
        bool placeholder {false};
        // The line under the gauge; none while a placeholder (a grey bar stands there) or when nothing applies.
        std::optional<std::string> line {};
    };
    struct Total {
        bool placeholder {false};
        std::string words {};
        // "Desktop: 1,234", the number isolated.
        std::string desktopTooltip {};
        std::optional<std::string> monthChip {};
    };
    struct Fix {
        std::string count;
        K label;
        bool operator==(const Fix&) const = default;
    };
    struct Fixes {
        bool placeholder {false};
        // Empty (and not a placeholder): "Nothing fixed yet."
        std::vector<Fix> rows {};
    };
    struct Kind {
        InsightsKind kind {InsightsKind::personal};
        K title {K::kindPersonal};
        double fraction {0};
        bool hovered {false};
        K level {K::levelLight};
        bool operator==(const Kind&) const = default;
    };
    struct Streak {
        bool placeholder {false};
        // "5-day streak", 18 pt.
        std::optional<std::string> headline {};
        // "Longest: 12 days" or "No streak yet.", small and muted.
        std::optional<std::string> note {};
    };

    Speed speed;
    Total total;
    Fixes fixes;
    std::vector<Kind> kinds;
    Streak streak;
    std::vector<InsightsModel::Week> heatmap;
    bool mirrored {false};

    // Texts in `lang`; `hovered` is the page model's kind under the pointer,
    // which no row takes while the record is a placeholder.
    static InsightsUsage make(const InsightsModel& model, std::optional<InsightsKind> hovered, Lang lang);

    // The filled part of a kind's bar in a track of `track` width: at least 10
    // for any positive share, none at all for 0.
    static double barWidth(double fraction, double track);

    static K kindTitle(InsightsKind kind);
    static K levelTitle(UseLevel level);
};

} // namespace zorvi::app
